#include "platform/child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/terminfo.h"

extern char** environ;

namespace bx {

std::vector<std::string> host_path_dirs() {
  std::vector<std::string> dirs;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (!dir.empty() && dir[0] == '/') dirs.emplace_back(dir);
  }
  return dirs;
}

pid_t start_program(const std::string& path, const std::vector<std::string>& argv, ChildFds fds,
                    int* error, ChildEnv env) {
  std::vector<char*> cargv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  std::vector<char*> cenv;
  if (env) {
    for (const auto& e : *env) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (fds.in != 0) posix_spawn_file_actions_adddup2(&actions, fds.in, 0);
  if (fds.out != 1) posix_spawn_file_actions_adddup2(&actions, fds.out, 1);
  if (fds.err != 2) posix_spawn_file_actions_adddup2(&actions, fds.err, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM, SIGXFSZ})
    sigaddset(&defaults, s);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  int rc =
      posix_spawn(&pid, path.c_str(), &actions, &attr, cargv.data(), env ? cenv.data() : environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (error) *error = rc;
    return -1;
  }
  return pid;
}

namespace {

// Whether this process's group holds its controlling terminal.
bool in_foreground() {
  int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool fg = tcgetpgrp(fd) == getpgrp();
  close(fd);
  return fg;
}

volatile sig_atomic_t g_stop_asked = 0;

// Children of this process that ended by a signal other than a broken pipe
// (a stage of a pipeline whose reader ended has not used the terminal).
unsigned g_signalled = 0;

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void write_all(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t w = write(fd, s.data(), s.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s.remove_prefix(static_cast<size_t>(w));
  }
}

// After a child ended by a signal: the modes from before it back and, where
// it had changed them (a full-screen program), what it had switched on
// switched off. The cursor and mouse reporting are seen to in any case.
void give_terminal_back(int fd, const termios& before) {
  // Modes set from the background would stop this process.
  if (tcgetpgrp(fd) != getpgrp()) return;
  termios now{};
  bool changed = tcgetattr(fd, &now) == 0 && !same_modes(now, before);
  if (changed) tcsetattr(fd, TCSANOW, &before);
  const char* term = std::getenv("TERM");
  std::string name = term ? term : "";
  TermInfo info = read_terminfo(name, fd);
  if (!info.known) return;
  std::string bytes;
  bool xterm = xterm_like(name);
  if (xterm || info.mouse_key) bytes += "\x1b[?1006l\x1b[?1015l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
  if (changed) {
    // CAN first: it ends an escape sequence the kill may have cut short.
    bytes = "\x18" + bytes + info.keypad_off + info.leave_fullscreen;
    if (xterm) bytes += "\x1b[0 q";  // the user's own cursor shape
  } else {
    bytes += info.normal_cursor;
  }
  write_all(fd, bytes);
}

void on_stop_asked(int) {
  g_stop_asked = 1;
}

}  // namespace

int wait_program(pid_t pid) {
  // A Ctrl-Z while a child runs: the child stops first (a full-screen
  // program gives the terminal back on its way), then this process, so that
  // the shell above sees the job stopped only once the terminal is its own.
  struct sigaction ask {
  }, old{};
  ask.sa_handler = on_stop_asked;
  sigemptyset(&ask.sa_mask);
  sigaction(SIGTSTP, nullptr, &old);
  bool catch_stop = old.sa_handler == SIG_DFL;
  if (catch_stop) sigaction(SIGTSTP, &ask, nullptr);
  g_stop_asked = 0;
  int status = 0;
  bool lost = false;
  for (;;) {
    if (waitpid(pid, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      lost = true;
      break;
    }
    if (!WIFSTOPPED(status)) break;
    // A stop asked for the job, or the child alone stopped in the
    // background: this process stops too, as a shell would show the job.
    // A child that stopped alone in the foreground (the user has just
    // continued the job) must go on, or it would wait for ever with the
    // terminal given to it.
    if (g_stop_asked || !in_foreground()) {
      g_stop_asked = 0;
      raise(SIGSTOP);
    }
    kill(pid, SIGCONT);
  }
  if (catch_stop) sigaction(SIGTSTP, &old, nullptr);
  if (lost) return -1;
  if (WIFSIGNALED(status) && WTERMSIG(status) != SIGPIPE) ++g_signalled;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int run_program(const std::string& path, const std::vector<std::string>& argv, ChildFds fds,
                int* error, ChildEnv env) {
  ChildSignalGuard guard;
  pid_t pid = start_program(path, argv, fds, error, env);
  return pid < 0 ? -1 : wait_program(pid);
}

int open_redirect_in(const std::string& host_path) {
  return open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_redirect_out(const std::string& host_path, bool append) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return open(host_path.c_str(), flags, 0666);
}

ChildSignalGuard::ChildSignalGuard() : signalled_(g_signalled) {
  tty_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_ >= 0 && tcgetattr(tty_, &modes_) != 0) {
    close(tty_);
    tty_ = -1;
  }
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGINT, &ign, &saved_[0]);
  sigaction(SIGQUIT, &ign, &saved_[1]);
  sigaction(SIGPIPE, &ign, &saved_[2]);
}

ChildSignalGuard::~ChildSignalGuard() {
  if (tty_ >= 0) {
    if (g_signalled != signalled_) give_terminal_back(tty_, modes_);
    close(tty_);
  }
  sigaction(SIGINT, &saved_[0], nullptr);
  sigaction(SIGQUIT, &saved_[1], nullptr);
  sigaction(SIGPIPE, &saved_[2], nullptr);
}

}  // namespace bx
