#include "dos/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "dos/command_line.h"
#include "dos/devices.h"
#include "dos/search_path.h"
#include "platform/hostfile.h"

namespace bx::dos {
namespace {

// Finds a program the way execvp would; empty when there is none.
std::string find_program(const std::string& name) {
  if (name.empty()) return {};
  auto runnable = [](const std::string& p) {
    struct stat sb;
    return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && ::access(p.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
  std::vector<std::string> dirs = search_dirs();
  if (!std::getenv("PATH")) dirs = {"/usr/local/bin", "/usr/bin", "/bin"};
  for (const std::string& dir : dirs) {
    std::string cand = dir + "/" + name;
    if (runnable(cand)) return cand;
  }
  return {};
}

struct Child {
  pid_t pid = -1;
  int in = -1;   // our end of its standard input, or -1
  int out = -1;  // our end of its standard output, or -1
};

// Starts a program with its standard input and/or output on pipes; what it
// does not get from us reads from and writes to /dev/null, so that nothing
// it says lands on the text screen.
Child spawn(const std::vector<std::string>& argv, bool feed, bool capture) {
  Child c;
  std::string prog = find_program(argv.empty() ? std::string() : argv[0]);
  if (prog.empty()) return c;
  int inp[2] = {-1, -1}, outp[2] = {-1, -1};
  if (feed && ::pipe2(inp, O_CLOEXEC) != 0) return c;
  if (capture && ::pipe2(outp, O_CLOEXEC) != 0) {
    if (feed) {
      ::close(inp[0]);
      ::close(inp[1]);
    }
    return c;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (feed)
    posix_spawn_file_actions_adddup2(&fa, inp[0], 0);
  else
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (capture)
    posix_spawn_file_actions_adddup2(&fa, outp[1], 1);
  else
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The printer program gets the signals' defaults this process changed.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  // PATH in the host's form, whichever form the interpreter keeps.
  std::vector<std::string> env_s = host_environment();
  std::vector<char*> env;
  for (auto& e : env_s) env.push_back(e.data());
  env.push_back(nullptr);
  int rc = posix_spawn(&pid, prog.c_str(), &fa, &attr, args.data(), env.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (feed) ::close(inp[0]);
  if (capture) ::close(outp[1]);
  if (rc != 0) {
    if (feed) ::close(inp[1]);
    if (capture) ::close(outp[0]);
    return c;
  }
  c.pid = pid;
  c.in = feed ? inp[1] : -1;
  c.out = capture ? outp[0] : -1;
  return c;
}

int wait_child(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The default printer of the host, as lpstat -d names it ("" for none).
// A print system that does not answer within a few seconds counts as none.
std::string default_printer() {
  Child c = spawn({"lpstat", "-d"}, false, true);
  if (c.pid < 0) return {};
  std::string text;
  char buf[512];
  for (int waited = 0; waited < 3000;) {
    struct pollfd p {
      c.out, POLLIN, 0
    };
    int r = ::poll(&p, 1, 100);
    if (r == 0) {
      waited += 100;
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    ssize_t n = r > 0 ? ::read(c.out, buf, sizeof buf) : -1;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(c.out);
  ::kill(c.pid, SIGKILL);  // harmless when it has already ended
  wait_child(c.pid);
  const std::string tag = "system default destination:";
  auto at = text.find(tag);
  if (at == std::string::npos) return {};
  size_t b = at + tag.size();
  while (b < text.size() && text[b] == ' ') ++b;
  size_t e = text.find_first_of("\r\n", b);
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

}  // namespace

PrinterTarget printer_target() {
  PrinterTarget t;
  const char* env = std::getenv("BRAXOLIN_PRN");
  if (env && *env) {
    std::string v = env;
    if (v[0] == '|') {
      t.argv = split_args(std::string_view(v).substr(1));
      if (!t.argv.empty()) t.kind = PrinterTarget::kPipe;
    } else {
      t.kind = PrinterTarget::kFile;
      t.file = v;
    }
    return t;
  }
  if (!default_printer().empty()) {
    t.kind = PrinterTarget::kPipe;
    t.argv = {"lp"};
  }
  return t;
}

bool printer_ready() {
  PrinterTarget t = printer_target();
  switch (t.kind) {
    case PrinterTarget::kFile: {
      HostInfo hi = host_info(t.file);
      if (hi.exists) return !hi.dir && ::access(t.file.c_str(), W_OK) == 0;
      auto slash = t.file.rfind('/');
      std::string dir = slash == std::string::npos ? "." : t.file.substr(0, slash ? slash : 1);
      return ::access(dir.c_str(), W_OK) == 0;
    }
    case PrinterTarget::kPipe:
      return !find_program(t.argv[0]).empty();
    case PrinterTarget::kNone:
      break;
  }
  return false;
}

int print_data(std::string_view data) {
  PrinterTarget t = printer_target();
  if (t.kind == PrinterTarget::kNone) return DOS_NOT_READY;
  if (t.kind == PrinterTarget::kFile) {
    int fd = ::open(t.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return DOS_NOT_READY;
    HostFile f;
    f.adopt(fd, t.file);
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return DOS_WRITE_FAULT;
      p += n;
      left -= static_cast<size_t>(n);
    }
    return 0;
  }
  Child c = spawn(t.argv, true, false);
  if (c.pid < 0) return DOS_NOT_READY;
  // A printer command that stops reading must not end this program.
  struct sigaction ign {
  }, old{};
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ign, &old);
  bool ok = true;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(c.in, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(c.in);
  ::sigaction(SIGPIPE, &old, nullptr);
  int status = wait_child(c.pid);
  return ok && status == 0 ? 0 : DOS_WRITE_FAULT;
}

bool is_printer_name(std::string_view name) {
  auto dev = dos_device(name);
  return dev && dev->kind == Device::Kind::kPrinter;
}

}  // namespace bx::dos
