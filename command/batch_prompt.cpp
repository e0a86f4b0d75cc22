// The DOS prompt, and COMMAND: a secondary interpreter that returns to its
// caller on EXIT (or runs one line with /C), or the host shell that COMSPEC
// names for users who prefer theirs.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "command/batch.h"
#include "command/break_key.h"
#include "command/line_editor.h"
#include "dos/command_line.h"
#include "dos/search_path.h"
#include "platform/ascii_case.h"
#include "platform/child.h"
#include "platform/environment.h"

namespace bx::dos {
namespace {

// COMMAND within COMMAND is a recursion here; a batch file that starts
// itself through COMMAND /C without end stops with a message.
constexpr int kMaxSecondaries = 16;
int secondaries = 0;

// The host shell COMSPEC names, when it names one (a host path to a program
// that is not a COMMAND interpreter of ours).
std::optional<std::string> host_shell(const std::string& self_exe) {
  const char* spec = std::getenv("COMSPEC");
  if (!spec || spec[0] != '/') return std::nullopt;
  std::string base = lower_base_name(spec);
  if (base == "command.com" || base == "command" || base == "bxcmd") return std::nullopt;
  struct stat a, b;
  if (stat(spec, &a) == 0 && stat(self_exe.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino)
    return std::nullopt;
  return std::string(spec);
}

// The text after a /C switch, if the arguments hold one.
std::optional<std::string> slash_c_line(std::string_view args) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == '/' && std::toupper(static_cast<unsigned char>(args[i + 1])) == 'C' &&
        (i + 2 == args.size() || args[i + 2] == ' ' || args[i + 2] == '\t'))
      return trim(args.substr(i + 2));
  }
  return std::nullopt;
}

std::optional<std::string> read_plain_line(int fd) {
  std::string line;
  char c;
  bool got = false;
  while (read(fd, &c, 1) == 1) {
    got = true;
    if (c == '\n') break;
    line += c;
  }
  if (!got) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int BatchInterpreter::interactive() {
  Io io = base_;
  BreakCatcher catcher;
  std::unique_ptr<LineEditor> editor;
  if (isatty(io.in) && isatty(io.out)) editor = std::make_unique<LineEditor>(io.in, io.out);
  while (!exit_) {
    // Ctrl-C at the prompt ends the command it came in, nothing more.
    clear_break();
    terminated_ = false;
    std::optional<std::string> line;
    std::string text = prompt();
    if (editor) {
      // The lines of a prompt before its last ($_) are written here; the
      // line editor draws the last one.
      size_t nl = text.rfind('\n');
      say(io, "\n" + (nl == std::string::npos ? std::string() : text.substr(0, nl + 1)));
      line = editor->read(nl == std::string::npos ? text : text.substr(nl + 1));
    } else {
      say(io, "\n" + text);
      line = read_plain_line(io.in);
    }
    if (!line) break;
    run_line(*line);
    echo_ = true;  // a batch file's ECHO OFF ends with it at the prompt
  }
  return errorlevel_;
}

void BatchInterpreter::secondary(std::string_view args, Io msg, Io io) {
  std::optional<std::string> line = slash_c_line(args);
  if (!line) {
    if (auto shell = host_shell(opt_.self_exe)) {
      int err = 0;
      touch();
      std::vector<std::string> env = host_environment();
      int status = run_program(*shell, {*shell}, {io.in, io.out}, &err, &env);
      if (status < 0) say(msg, "Cannot run " + *shell + ": " + std::strerror(err) + "\n");
      return;
    }
  }
  if (secondaries >= kMaxSecondaries) {
    say(msg, "Insufficient memory\n");
    return;
  }
  // A secondary COMMAND had its own copy of the environment: what it SETs
  // is gone when it returns.
  EnvSnapshot env;
  touch();
  BatchOptions options = opt_;
  options.resident = false;
  BatchInterpreter inner(options);
  // Its commands read and write where COMMAND's own redirections point;
  // the console stays the console (for line ends, keys and Ctrl-C).
  inner.base_ = io;
  inner.errorlevel_ = errorlevel_;
  ++secondaries;
  if (line)
    inner.run_line(*line);
  else
    inner.interactive();
  --secondaries;
  errorlevel_ = inner.errorlevel_;
}

}  // namespace bx::dos
