#pragma once
// Child programs of the host: started directly with posix_spawn (each
// argument one argv element; no shell ever sees a command line), waited for
// with job control passed through, and the host's PATH they are found on.
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace bx {

// The absolute folders of the host's PATH, in order. An empty or relative
// entry is left out: the current directory is searched on its own, first.
std::vector<std::string> host_path_dirs();

// Standard input, output and error of a child (fds of this process; a
// child's output goes to fds other than 0).
struct ChildFds {
  int in = 0;
  int out = 1;
  int err = 2;
};
// The environment of a child ("NAME=value" entries); null: this process's.
using ChildEnv = const std::vector<std::string>*;
// Starts a program (argv[0] included in argv) with the signals the
// interpreter ignores back at their defaults. Returns its pid, or -1 with
// the errno value in *error.
pid_t start_program(const std::string& path, const std::vector<std::string>& argv, ChildFds fds,
                    int* error, ChildEnv env = nullptr);
// Waits for a started program: its exit status, 128 + the signal that ended
// it, or -1. A Ctrl-Z (SIGTSTP) meanwhile stops the program first and then
// this process, so that the shell above sees the job stopped only once the
// program has given the terminal back. A program that stops on its own is
// continued in the foreground; in the background this process stops as
// well.
int wait_program(pid_t pid);
// Starts a program and waits for it, with SIGINT and SIGQUIT ignored here
// meanwhile. Returns its status, or -1 (errno value in *error) when it could
// not be started.
int run_program(const std::string& path, const std::vector<std::string>& argv, ChildFds fds = {},
                int* error = nullptr, ChildEnv env = nullptr);

// Opens a redirection target (a host path): input for "<", output created or
// emptied for ">", appended to for ">>". The fd does not leak into children
// except where it is given as their stdin or stdout. -1 on failure.
int open_redirect_in(const std::string& host_path);
int open_redirect_out(const std::string& host_path, bool append);

// Keeps the interpreter alive while its children run: SIGINT and SIGQUIT
// (the user's interrupt is meant for the child) and SIGPIPE (a reader that
// ends early) are ignored until the guard ends. It also keeps the terminal
// usable: when a child it guards ends by a signal (a full-screen program
// killed has had no chance to give the terminal back), the terminal gets
// its modes from before the child back, the cursor and the main screen,
// with mouse reporting off.
class ChildSignalGuard {
 public:
  ChildSignalGuard();
  ~ChildSignalGuard();
  ChildSignalGuard(const ChildSignalGuard&) = delete;
  ChildSignalGuard& operator=(const ChildSignalGuard&) = delete;

 private:
  struct sigaction saved_[3];
  int tty_ = -1;  // the controlling terminal, when there is one
  termios modes_{};
  unsigned signalled_ = 0;  // children ended by a signal before the guard
};

}  // namespace bx
