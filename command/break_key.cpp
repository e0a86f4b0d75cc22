#include "command/break_key.h"

namespace bx::dos {
namespace {

volatile sig_atomic_t g_break = 0;
int g_catchers = 0;

void on_interrupt(int) {
  g_break = 1;
}

}  // namespace

BreakCatcher::BreakCatcher() {
  if (g_catchers++ > 0) return;
  struct sigaction act {};
  act.sa_handler = on_interrupt;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  installed_ = sigaction(SIGINT, &act, &saved_) == 0;
}

BreakCatcher::~BreakCatcher() {
  --g_catchers;
  if (installed_) sigaction(SIGINT, &saved_, nullptr);
}

bool break_pending() {
  return g_break != 0;
}

void clear_break() {
  g_break = 0;
}

void note_break() {
  g_break = 1;
}

}  // namespace bx::dos
