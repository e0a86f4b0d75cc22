#pragma once
// A program on a new 80 x 25 pseudo-terminal, for the benchmarks that time
// real starts: its output is read as text with the escape sequences left
// out, and keys are sent to it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bx::bench {

using Clock = std::chrono::steady_clock;

// The master side of a new pseudo-terminal of 80 x 25.
inline int open_pty_80x25() {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  grantpt(master);
  unlockpt(master);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &ws);
  return master;
}

class PtyChild {
 public:
  // Runs program with args in folder dir, with TERM set to an xterm and the
  // environment variables given (name, value) on top of this process's.
  PtyChild(const std::filesystem::path& program, const std::vector<std::string>& args,
           const std::filesystem::path& dir,
           const std::vector<std::pair<std::string, std::string>>& env) {
    master_ = open_pty_80x25();
    std::string slave = ptsname(master_);
    std::vector<std::string> argv_s = {program.filename().string()};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("NO_COLOR");
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~PtyChild() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // The child writes while it ends; read so that it never blocks.
      while (waitpid(pid_, nullptr, WNOHANG) == 0) read_some(20);
    }
    close(master_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Reads until the text (escape sequences left out) holds one of the
  // markers; the seconds since the start (or since the last restart_clock),
  // or -1 on a timeout.
  double until_text(const std::vector<std::string>& markers) {
    for (;;) {
      for (const auto& m : markers)
        if (text_.find(m) != std::string::npos)
          return std::chrono::duration<double>(Clock::now() - started_).count();
      if (read_some(5000) == 0) return -1;
    }
  }
  // Reads until the terminal has been quiet for ms; the bytes read.
  size_t drain(int ms) {
    size_t total = 0;
    while (size_t n = read_some(ms)) total += n;
    return total;
  }
  void send(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) return;
  }
  // Reads until the program has ended or ms have passed; whether it ended.
  bool wait_exit(int ms) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      read_some(20);
    }
    return false;
  }
  // Sends sig to the program's children (a command interpreter's program).
  void signal_children(int sig) {
    std::ifstream list("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                       "/children");
    for (pid_t child; list >> child;) kill(child, sig);
  }
  // All the bytes read so far.
  size_t bytes() const { return bytes_; }
  // Forgets the text read so far and starts the clock of until_text anew.
  void restart_clock() {
    text_.clear();
    started_ = Clock::now();
  }

 private:
  size_t read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN)) return 0;
    char buf[8192];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return 0;
    bytes_ += static_cast<size_t>(n);
    append_text(buf, static_cast<size_t>(n));
    return static_cast<size_t>(n);
  }
  // Keeps the printable text, leaving out CSI and other escape sequences.
  void append_text(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      char c = p[i];
      if (esc_ == 0 && c == '\x1b') {
        esc_ = 1;
      } else if (esc_ == 1) {
        esc_ = c == '[' ? 2 : 0;
      } else if (esc_ == 2) {
        if (c >= 0x40 && c <= 0x7e) esc_ = 0;
      } else {
        text_ += c;
      }
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  std::string text_;
  size_t bytes_ = 0;
  int esc_ = 0;
};

}  // namespace bx::bench
