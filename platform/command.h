#pragma once
// Command lines the DOS way on a Linux host: words split on blanks with
// double quotes holding a word together, DOS paths handed to programs as
// host paths, commands found along the current directory and PATH, and
// programs started directly (each word one argv element; no host shell ever
// sees a command line, so nothing a file name holds can run as a command).
#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// Splits a command line into words. Blanks and tabs separate; a double quote
// opens or closes a quoted part, which keeps blanks and is removed; inside a
// quoted part "" stands for one quote character. "" alone is an empty word.
std::vector<std::string> split_args(std::string_view line);
// A word as a command line must hold it so that split_args gives it back
// whole: quoted when it is empty or has a blank, tab, quote, "|", "<", ">"
// or one of the separators ",", ";", "=" of batch arguments (a quote inside
// becomes ""). For a line of a batch file see batch_word.
std::string quote_arg(std::string_view word);
// The argument as a host program gets it: a DOS path with a drive ("X:\..."
// or "X:") becomes its host path; anything else, and a path on a drive that
// is not mapped, stays as it is.
std::string host_arg(std::string_view arg);

// Whether a name ends in ".BAT", ".COM" or ".EXE" (any case).
bool has_program_extension(std::string_view name);

struct FoundCommand {
  std::string path;    // host path of the file
  bool batch = false;  // a ".BAT" file, for the batch interpreter
};
// Finds a command the DOS way. A name with a drive or a directory is looked
// for there; otherwise in the current directory, then along PATH. A name
// without an extension tries ".COM", ".EXE" and ".BAT", then a host
// executable of the same name; a name with one of those extensions also
// finds a host executable of its base name (BXDEMO.EXE finds bxdemo). Case
// does not matter (an exact match wins). A file counts as a program when it
// has the execute permission or one of the three extensions.
std::optional<FoundCommand> find_command(std::string_view name);
// The absolute folders of the host's PATH, in order. An empty or relative
// entry is left out: the current directory is searched on its own, first.
std::vector<std::string> host_path_dirs();

// Standard input and output of a child (fds of this process other than 0
// for its output); stderr is always inherited.
struct ChildFds {
  int in = 0;
  int out = 1;
};
// Starts a program (argv[0] included in argv) with the signals the
// interpreter ignores back at their defaults. Returns its pid, or -1 with
// the errno value in *error.
pid_t start_program(const std::string& path, const std::vector<std::string>& argv, ChildFds fds,
                    int* error);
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
                int* error = nullptr);

// Opens a redirection target (a host path): input for "<", output created or
// emptied for ">", appended to for ">>". The fd does not leak into children
// except where it is given as their stdin or stdout. -1 on failure.
int open_redirect_in(const std::string& host_path);
int open_redirect_out(const std::string& host_path, bool append);

// Keeps the interpreter alive while its children run: SIGINT and SIGQUIT
// (the user's interrupt is meant for the child) and SIGPIPE (a reader that
// ends early) are ignored until the guard ends.
class ChildSignalGuard {
 public:
  ChildSignalGuard();
  ~ChildSignalGuard();
  ChildSignalGuard(const ChildSignalGuard&) = delete;
  ChildSignalGuard& operator=(const ChildSignalGuard&) = delete;

 private:
  struct sigaction saved_[3];
};

}  // namespace bx::dos
