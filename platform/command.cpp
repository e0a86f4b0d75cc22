#include "platform/command.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/drives.h"

extern char** environ;

namespace bx::dos {
namespace {

bool ends_with_nocase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() &&
         ascii_lower(s.substr(s.size() - tail.size())) == ascii_lower(tail);
}

// The extension of a base name, without its dot; "" when it has none (a
// leading dot, as in ".profile", starts no extension).
std::string_view extension(std::string_view base) {
  size_t dot = base.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : base.substr(dot + 1);
}

// One name to look for in a folder, in order of preference.
struct Candidate {
  std::string name;
  bool needs_exec;  // only a host executable counts
};

std::vector<Candidate> candidates(std::string_view base) {
  std::string_view ext = extension(base);
  if (ext.empty()) {
    std::string b(base);
    return {{b + ".COM", false}, {b + ".EXE", false}, {b + ".BAT", false}, {b, true}};
  }
  std::vector<Candidate> out{{std::string(base), !has_program_extension(base)}};
  if (has_program_extension(base))
    out.push_back({std::string(base.substr(0, base.size() - ext.size() - 1)), true});
  return out;
}

bool is_program_file(const std::string& path, bool needs_exec) {
  struct stat sb;
  if (stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  return !needs_exec || access(path.c_str(), X_OK) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The first candidate found in a folder. Names are compared without regard
// to case; for each candidate an exact match wins, then the first name in
// sorted order, so that the choice does not depend on the directory order.
std::optional<std::string> find_in_dir(const std::string& dir,
                                       const std::vector<Candidate>& cands) {
  std::vector<std::string> wanted;
  for (const auto& c : cands) wanted.push_back(ascii_lower(c.name));
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string l = ascii_lower(e->d_name);
      if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) names.emplace_back(e->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i < cands.size(); ++i) {
    std::vector<const std::string*> order;
    for (const auto& n : names)
      if (n == cands[i].name)
        order.insert(order.begin(), &n);
      else if (ascii_lower(n) == wanted[i])
        order.push_back(&n);
    for (const std::string* n : order) {
      std::string full = join(dir, *n);
      if (is_program_file(full, cands[i].needs_exec)) return full;
    }
  }
  return std::nullopt;
}

std::string current_host_dir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

}  // namespace

bool has_program_extension(std::string_view name) {
  return ends_with_nocase(name, ".BAT") || ends_with_nocase(name, ".COM") ||
         ends_with_nocase(name, ".EXE");
}

std::vector<std::string> split_args(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (!quoted && (c == ' ' || c == '\t')) {
        break;
      } else {
        word += c;
      }
    }
    out.push_back(std::move(word));
  }
  return out;
}

std::string quote_arg(std::string_view word) {
  bool needs = word.empty() || word.find_first_of(" \t\"|<>,;=") != std::string_view::npos;
  std::string out;
  if (needs) out += '"';
  for (char c : word) {
    if (c == '"') out += '"';
    out += c;
  }
  if (needs) out += '"';
  return out;
}

std::string host_arg(std::string_view arg) {
  if (!is_dos_drive_path(arg)) return std::string(arg);
  if (arg.size() > 2 && arg[2] != '\\') return std::string(arg);
  auto host = to_host(arg);
  return host ? *host : std::string(arg);
}

std::optional<FoundCommand> find_command(std::string_view name) {
  if (name.empty()) return std::nullopt;
  size_t cut = name.find_last_of("\\/:");
  std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
  if (base.empty() || base == "." || base == "..") return std::nullopt;
  std::vector<Candidate> cands = candidates(base);
  auto found = [](const std::string& path) {
    return FoundCommand{path, ends_with_nocase(path, ".BAT")};
  };

  if (cut != std::string_view::npos) {
    std::string_view dir = name.substr(0, cut + 1);
    // "X:" alone is the drive's current directory; "\" alone its root.
    std::string dospath(dir);
    if (dospath.size() > 1 && (dospath.back() == '\\' || dospath.back() == '/') &&
        dospath[dospath.size() - 2] != ':')
      dospath.pop_back();
    if (auto host = to_host(dospath))
      if (auto hit = find_in_dir(*host, cands)) return found(*hit);
    // A host path given the Linux way, as a user may set a viewer.
    if (name[0] == '/')
      if (auto hit = find_in_dir(std::string(dir), cands)) return found(*hit);
    return std::nullopt;
  }

  if (auto hit = find_in_dir(current_host_dir(), cands)) return found(*hit);
  for (const std::string& dir : host_path_dirs())
    if (auto hit = find_in_dir(dir, cands)) return found(*hit);
  return std::nullopt;
}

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
                    int* error) {
  std::vector<char*> cargv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (fds.in != 0) posix_spawn_file_actions_adddup2(&actions, fds.in, 0);
  if (fds.out != 1) posix_spawn_file_actions_adddup2(&actions, fds.out, 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM})
    sigaddset(&defaults, s);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, cargv.data(), environ);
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
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int run_program(const std::string& path, const std::vector<std::string>& argv, ChildFds fds,
                int* error) {
  ChildSignalGuard guard;
  pid_t pid = start_program(path, argv, fds, error);
  return pid < 0 ? -1 : wait_program(pid);
}

int open_redirect_in(const std::string& host_path) {
  return open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_redirect_out(const std::string& host_path, bool append) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return open(host_path.c_str(), flags, 0666);
}

ChildSignalGuard::ChildSignalGuard() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGINT, &ign, &saved_[0]);
  sigaction(SIGQUIT, &ign, &saved_[1]);
  sigaction(SIGPIPE, &ign, &saved_[2]);
}

ChildSignalGuard::~ChildSignalGuard() {
  sigaction(SIGINT, &saved_[0], nullptr);
  sigaction(SIGQUIT, &saved_[1], nullptr);
  sigaction(SIGPIPE, &saved_[2], nullptr);
}

}  // namespace bx::dos
