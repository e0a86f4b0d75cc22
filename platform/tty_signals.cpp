#include "platform/tty_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace bx::tty {
namespace {

constexpr size_t kMaxRestore = 512;

int g_fd = -1;
termios g_normal{};
termios g_raw{};
char g_restore[kMaxRestore];
size_t g_restore_len = 0;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_stopped_armed = 0;  // was armed when a stop came
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_waiting = 0;
volatile sig_atomic_t g_exit_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
int g_pipe[2] = {-1, -1};

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[NSIG];

void wake() {
  if (g_pipe[1] < 0) return;
  char c = 0;
  ssize_t r = write(g_pipe[1], &c, 1);  // a full pipe already wakes the reader
  (void)r;
}

void write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that is gone cannot be restored
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void set_action(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sigaddset(&sa.sa_mask, SIGCONT);
  sigaddset(&sa.sa_mask, SIGWINCH);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, old);
}

// Delivers sig now, even inside its own handler (where it is blocked).
void unblock_and_raise(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

// Whether this process's group holds the terminal. Modes set from the
// background would stop the process (SIGTTOU) inside its handler; a
// program continued in the background rearms at its next continue, in the
// foreground (its first read there stops it until then).
bool in_foreground() {
  return tcgetpgrp(g_fd) == getpgrp();
}

void rearm_after_stop() {
  if (!g_stopped_armed || !in_foreground()) return;
  g_stopped_armed = 0;
  tcsetattr(g_fd, TCSANOW, &g_raw);
  g_armed = 1;
  g_continued = 1;
  wake();
}

void on_terminate(int sig) {
  int saved = errno;
  if (g_child && (sig == SIGINT || sig == SIGQUIT)) {
    errno = saved;
    return;
  }
  if (g_waiting && g_exit_signal == 0) {
    g_exit_signal = sig;
    wake();
    errno = saved;
    return;
  }
  restore_now();
  die_of(sig);
}

void on_fatal(int sig, siginfo_t* info, void*) {
  restore_now();
  // Put back what was there before (the default, or a sanitizer's report)
  // and let the fault happen again under it; a signal sent by a process is
  // raised again instead, as returning would not repeat it.
  sigaction(sig, &g_previous[sig], nullptr);
  if (info == nullptr || info->si_code <= 0) {
    unblock_and_raise(sig);
    _exit(128 + sig);
  }
}

void on_winch(int) {
  g_resized = 1;
  wake();
}

void on_tstp(int) {
  int saved = errno;
  if (g_armed) g_stopped_armed = 1;
  restore_now();
  set_action(SIGTSTP, SIG_DFL);
  unblock_and_raise(SIGTSTP);  // stops here until continued
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, nullptr);  // blocked again for the rest of the handler
  set_action(SIGTSTP, on_tstp);
  rearm_after_stop();
  errno = saved;
}

void on_cont(int) {
  int saved = errno;
  // A stop that could not be caught (SIGSTOP) left the terminal as it was;
  // whoever continued the program may have changed its modes meanwhile.
  if (g_armed) {
    if (in_foreground()) {
      tcsetattr(g_fd, TCSANOW, &g_raw);
      g_continued = 1;
      wake();
    }
  } else {
    rearm_after_stop();
  }
  errno = saved;
}

}  // namespace

void install_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    // A program started with a signal ignored (nohup, a background job of a
    // shell without job control) keeps ignoring it.
    if (old.sa_handler != SIG_IGN) set_action(sig, on_terminate);
  }
  for (int sig : kFatal) {
    struct sigaction sa {};
    sa.sa_sigaction = on_fatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(sig, &sa, &g_previous[sig]);
  }
  set_action(SIGWINCH, on_winch);
  set_action(SIGTSTP, on_tstp);
  set_action(SIGCONT, on_cont);
  std::atexit(restore_now);
}

void arm(int fd, const termios& normal, const termios& raw, std::string_view restore) {
  g_armed = 0;
  g_fd = fd;
  g_normal = normal;
  g_raw = raw;
  g_restore_len = restore.size() < kMaxRestore ? restore.size() : kMaxRestore;
  std::memcpy(g_restore, restore.data(), g_restore_len);
  g_armed = 1;
}

void disarm() {
  g_armed = 0;
  g_stopped_armed = 0;
}

void restore_now() {
  if (!g_armed) return;
  g_armed = 0;
  int saved = errno;
  // Under an interpreter the shell may have taken the terminal back already
  // (the interpreter, stopped by the same Ctrl-Z, was the job it watched):
  // with SIGTTOU blocked the modes are still put back instead of stopping
  // the process here, where it would stay stopped after the job is
  // continued.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  write_all(g_fd, g_restore, g_restore_len);
  tcsetattr(g_fd, TCSANOW, &g_normal);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
}

void set_child_running(bool running) {
  g_child = running ? 1 : 0;
}
void set_waiting(bool waiting) {
  g_waiting = waiting ? 1 : 0;
}
int exit_signal() {
  return g_exit_signal;
}

int wake_fd() {
  return g_pipe[0];
}

void clear_wakeups() {
  char buf[64];
  while (g_pipe[0] >= 0 && read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

bool take_resized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool take_continued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

void die_of(int sig) {
  set_action(sig, SIG_DFL);
  unblock_and_raise(sig);
  _exit(128 + sig);
}

}  // namespace bx::tty
