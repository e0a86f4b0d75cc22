#include "command/line_editor.h"

#include <histedit.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace bx::dos {
namespace {

constexpr int kHistorySize = 100;

void ignore_interrupt(int) {}

}  // namespace

struct LineEditor::State {
  FILE* in = nullptr;
  FILE* out = nullptr;
  EditLine* el = nullptr;
  History* hist = nullptr;
  std::string prompt;
};

namespace {

char* prompt_of(EditLine* el) {
  void* data = nullptr;
  el_get(el, EL_CLIENTDATA, &data);
  return data ? const_cast<char*>(static_cast<std::string*>(data)->c_str()) : const_cast<char*>("");
}

}  // namespace

LineEditor::LineEditor(int in, int out) : s_(std::make_unique<State>()) {
  s_->in = fdopen(dup(in), "r");
  s_->out = fdopen(dup(out), "w");
  if (!s_->in || !s_->out) return;
  s_->el = el_init_fd("bxcmd", s_->in, s_->out, stderr, fileno(s_->in), fileno(s_->out), 2);
  if (!s_->el) return;
  s_->hist = history_init();
  HistEvent ev;
  history(s_->hist, &ev, H_SETSIZE, kHistorySize);
  history(s_->hist, &ev, H_SETUNIQUE, 1);
  el_set(s_->el, EL_EDITOR, "emacs");
  el_set(s_->el, EL_HIST, history, s_->hist);
  el_set(s_->el, EL_CLIENTDATA, &s_->prompt);
  el_set(s_->el, EL_PROMPT, prompt_of);
  // The bindings of the user's ~/.editrc, as every libedit program reads.
  el_source(s_->el, nullptr);
}

LineEditor::~LineEditor() {
  if (s_->el) el_end(s_->el);
  if (s_->hist) history_end(s_->hist);
  if (s_->in) fclose(s_->in);
  if (s_->out) fclose(s_->out);
}

std::optional<std::string> LineEditor::read(const std::string& prompt) {
  if (!s_->el) return std::nullopt;
  s_->prompt = prompt;
  // Ctrl-C abandons the line being typed instead of ending the interpreter
  // (and with it the menu chain).
  struct sigaction act {
  }, old{};
  act.sa_handler = ignore_interrupt;
  sigemptyset(&act.sa_mask);
  sigaction(SIGINT, &act, &old);
  int count = 0;
  errno = 0;
  const char* got = el_gets(s_->el, &count);
  int err = errno;
  sigaction(SIGINT, &old, nullptr);
  if (!got) {
    if (count < 0 && err == EINTR) {
      el_reset(s_->el);
      std::fputs("\n", s_->out);
      std::fflush(s_->out);
      return std::string();
    }
    return std::nullopt;
  }
  std::string line(got, static_cast<size_t>(count));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) {
    HistEvent ev;
    history(s_->hist, &ev, H_ENTER, line.c_str());
  }
  return line;
}

}  // namespace bx::dos
