#include "command/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "command/batch_reader.h"
#include "command/dos_program.h"
#include "command/internal.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "engine/program_file.h"
#include "platform/ascii_case.h"
#include "platform/child.h"

namespace bx::dos {
namespace {

// CALL within CALL is a recursion here; a batch file that calls itself
// without end stops at this depth with a message instead of a crash.
constexpr int kMaxDepth = 64;

constexpr std::string_view kBadCommand = "Bad command or file name\n";

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[PATH_MAX];
  std::string cwd = getcwd(buf, sizeof buf) ? buf : ".";
  return cwd + "/" + path;
}

// Where a redirection goes on the host: a DOS device or a DOS path. CON is
// the console itself, so it redirects nothing.
enum class Target { kConsole, kFile, kBad };
Target redirect_target(const std::string& name, std::string* host) {
  std::string dev = ascii_upper(name);
  if (!dev.empty() && dev.back() == ':') dev.pop_back();
  if (dev == "CON") return Target::kConsole;
  if (dev == "NUL") {
    *host = "/dev/null";
    return Target::kFile;
  }
  auto mapped = to_host(name);
  if (!mapped) return Target::kBad;
  *host = *mapped;
  return Target::kFile;
}

// The fds of one command of a line, and which of them this interpreter
// opened (and so closes when the command is done).
struct SegmentFds {
  int in = 0;
  int out = 1;
  bool own_in = false;
  bool own_out = false;
  void close_owned() {
    if (own_in) close(in);
    if (own_out) close(out);
    own_in = own_out = false;
  }
  void set_in(int fd) {
    if (own_in) close(in);
    in = fd;
    own_in = true;
  }
  void set_out(int fd) {
    if (own_out) close(out);
    out = fd;
    own_out = true;
  }
};

// Opens the redirections of a command over its fds. On failure returns the
// message to show.
std::optional<std::string_view> open_redirections(const Segment& seg, SegmentFds& fds) {
  std::string host;
  if (!seg.in.empty()) {
    Target t = redirect_target(seg.in, &host);
    if (t == Target::kBad) return "File not found\n";
    if (t == Target::kFile) {
      int fd = open_redirect_in(host);
      if (fd < 0) return "File not found\n";
      fds.set_in(fd);
    }
  }
  if (!seg.out.empty()) {
    Target t = redirect_target(seg.out, &host);
    if (t == Target::kBad) return "File creation error\n";
    if (t == Target::kFile) {
      int fd = open_redirect_out(host, seg.append);
      if (fd < 0) return "File creation error\n";
      fds.set_out(fd);
    }
  }
  return std::nullopt;
}

// Commands carried out by the interpreter itself, CALL included.
bool is_internal(std::string_view text) {
  static constexpr std::string_view kNames[] = {"CALL",  "ECHO", "CD",    "CHDIR",   "CLS",
                                                "PAUSE", "REM",  "SHIFT", "COMMAND", "EXIT",
                                                "GOTO",  "IF",   "FOR"};
  std::string word = command_word(text).word;
  for (auto name : kNames)
    if (word == name) return true;
  return is_drive_line(text) || find_internal(word) != nullptr;
}

int open_null(int flags) {
  return open("/dev/null", flags | O_CLOEXEC);
}

// A temporary file, open for writing and, from its start, for reading; its
// name is gone at once.
bool temp_pipe(int* w, int* r) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/bxpipe.XXXXXX";
  *w = mkostemp(path.data(), O_CLOEXEC);
  if (*w < 0) return false;
  *r = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  unlink(path.c_str());
  if (*r < 0) {
    close(*w);
    return false;
  }
  return true;
}

std::vector<std::string> host_argv(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> argv{path};
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(host_arg(args[i]));
  return argv;
}

}  // namespace

BatchInterpreter::BatchInterpreter(BatchOptions options) : opt_(std::move(options)) {
  struct stat sb;
  if (!opt_.self_exe.empty() && stat(opt_.self_exe.c_str(), &sb) == 0) {
    self_dev_ = sb.st_dev;
    self_ino_ = sb.st_ino;
    self_known_ = true;
  }
}

void BatchInterpreter::say(Io io, std::string_view text) const {
  write_all(io.out, text);
}

std::string BatchInterpreter::prompt() const {
  return render_prompt();
}

std::string_view BatchInterpreter::eol(Io io) const {
  return io.out == opt_.console.out ? "\n" : "\r\n";
}

CommandIo BatchInterpreter::command_io(Io msg, Io io) const {
  CommandIo c;
  c.in = io.in;
  c.out = io.out;
  c.msg = msg.out;
  c.crlf = io.out != opt_.console.out;
  c.in_redirected = io.in != opt_.console.in;
  c.read_key = opt_.console.read_key;
  return c;
}

bool BatchInterpreter::is_menu_link(const std::string& path) const {
  size_t slash = path.rfind('/');
  std::string base = ascii_lower(slash == std::string::npos ? path : path.substr(slash + 1));
  struct stat sb;
  return self_known_ && base == "menu" && stat(path.c_str(), &sb) == 0 && sb.st_dev == self_dev_ &&
         sb.st_ino == self_ino_;
}

int BatchInterpreter::run_batch(const std::string& host_path, std::vector<std::string> words) {
  run_frame(Frame{absolute(host_path), std::move(words)}, {opt_.console.in, opt_.console.out});
  return errorlevel_;
}

int BatchInterpreter::run_menu(const std::vector<std::string>& args) {
  auto host = to_host("C:\\MENU.BAT");
  struct stat sb;
  if (!host || stat(host->c_str(), &sb) != 0) {
    // On Linux a missing MENU.BAT means braxolin has not prepared a folder
    // yet (or C: is another folder now): say how to make it.
    say({opt_.console.in, opt_.console.out},
        std::string(kBadCommand) + "No C:\\MENU.BAT" + (host ? " (" + *host + ")" : "") +
            ": run braxolin in the folder that is to hold the menu first.\n");
    return 1;
  }
  std::vector<std::string> words{"MENU"};
  for (const auto& a : args) words.push_back(quote_arg(a));
  return run_batch(*host, std::move(words));
}

int BatchInterpreter::run_line(std::string_view line) {
  execute(line, {opt_.console.in, opt_.console.out}, false);
  return errorlevel_;
}

std::optional<int> BatchInterpreter::run_command(std::string_view cmdline) {
  Io io{opt_.console.in, opt_.console.out};
  std::vector<std::string> args = split_args(cmdline);
  if (args.empty()) return std::nullopt;
  auto found = find_command(args[0]);
  if (!found) return std::nullopt;
  if (found->batch) {
    run_frame(Frame{found->path, raw_words(cmdline)}, io);
    return errorlevel_;
  }
  int status = start_found(args[0], found->path, args, cmdline, io, io);
  if (status >= 0) errorlevel_ = status;
  return status;
}

int BatchInterpreter::start_found(const std::string& name, const std::string& path,
                                  const std::vector<std::string>& args, std::string_view line,
                                  Io msg, Io io) {
  if (engine::is_dos_program(path))
    return run_dos_command(name, path, line, {io.in, io.out}, opt_.console, opt_.screen, msg.out);
  int err = 0;
  int status = run_program(path, host_argv(path, args), {io.in, io.out}, &err);
  if (status < 0) say(msg, "Cannot run " + name + ": " + std::strerror(err) + "\n");
  return status;
}

std::optional<std::string> BatchInterpreter::next_line(Frame& frame, Io io) {
  if (frame.at_end) return std::nullopt;
  int fd = open(frame.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    say(io, "Batch file missing\n");
    return std::nullopt;
  }
  // Enough for any line a batch file holds; a longer one is read on.
  std::string data;
  if (lseek(fd, frame.offset, SEEK_SET) == frame.offset) {
    char buf[512];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
      data.append(buf, static_cast<size_t>(n));
      if (data.find('\n') != std::string::npos) break;
    }
  }
  close(fd);
  auto line = read_batch_line(data);
  if (!line) return std::nullopt;
  frame.offset += static_cast<off_t>(line->consumed);
  frame.at_end = line->end_mark;
  return line->text;
}

void BatchInterpreter::run_frame(Frame frame, Io io) {
  if (depth_ >= kMaxDepth) {
    say(io, "Batch files nested too deeply\n");
    return;
  }
  ++depth_;
  Frame* outer = frame_;
  frame_ = &frame;
  // Each batch file has its own ECHO state: the caller's comes back when
  // a CALLed file ends.
  bool outer_echo = echo_;
  while (!exit_) {
    auto line = next_line(frame, io);
    if (!line) break;
    std::string_view s = *line;
    bool silent = false;
    for (;;) {
      while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
      if (s.empty() || s.front() != '@') break;
      silent = true;
      s.remove_prefix(1);
    }
    if (s.empty() || label_of(s)) continue;  // blank lines and labels
    std::string expanded = expand_percent(s, frame.words);
    if (echo_ && !silent) say(io, "\n" + prompt() + expanded + "\n");
    execute(expanded, io, false);
    if (chain_) {
      frame = Frame{chain_->path, std::move(chain_->words)};
      chain_.reset();
    }
  }
  frame_ = outer;
  echo_ = outer_echo;
  --depth_;
}

void BatchInterpreter::execute(std::string_view line, Io io, bool call) {
  auto segs = parse_pipeline(line);
  if (!segs) {
    say(io, "Syntax error\n");
    return;
  }
  if (segs->size() > 1) {
    run_pipeline(*segs, io);
    return;
  }
  const Segment& seg = segs->front();
  SegmentFds fds{io.in, io.out};
  if (auto err = open_redirections(seg, fds)) {
    say(io, *err);
    fds.close_owned();
    return;
  }
  bool redirected = fds.own_in || fds.own_out;
  run_segment(seg.text, io, {fds.in, fds.out}, call, !call && !redirected);
  fds.close_owned();
}

void BatchInterpreter::run_segment(std::string_view text, Io msg, Io io, bool call,
                                   bool may_chain) {
  std::string t = trim(text);
  if (t.empty()) return;
  CommandWord cw = command_word(t);
  if (cw.word == "CALL") {
    run_segment(cw.rest, msg, io, true, false);
    return;
  }
  if (run_internal(t, msg, io, may_chain && !call)) return;
  run_external(t, msg, io, may_chain && !call);
}

void BatchInterpreter::run_external(std::string_view line, Io msg, Io io, bool may_chain) {
  std::string text = separate_name(line);
  std::vector<std::string> args = split_args(text);
  if (args.empty()) return;
  auto found = find_command(args[0]);
  if (found && !found->batch && is_menu_link(found->path)) {
    struct stat sb;
    auto menu = to_host("C:\\MENU.BAT");
    if (menu && stat(menu->c_str(), &sb) == 0)
      found = FoundCommand{*menu, true};
    else
      found.reset();
  }
  if (!found) {
    say(msg, kBadCommand);
    return;
  }
  if (found->batch) {
    std::vector<std::string> words = raw_words(text);
    if (may_chain && frame_) {
      chain_ = Chain{found->path, std::move(words)};
      return;
    }
    run_frame(Frame{found->path, std::move(words)}, io);
    return;
  }
  int status = start_found(args[0], found->path, args, text, msg, io);
  if (status >= 0) errorlevel_ = status;
}

void BatchInterpreter::run_pipeline(const std::vector<Segment>& segs, Io io) {
  size_t n = segs.size();
  // Programs run side by side, joined by pipes; the internal commands and
  // batch files among them run here, one after another, once the programs
  // have started.
  std::vector<std::optional<FoundCommand>> program(n);
  std::vector<bool> dos_program(n, false);
  for (size_t i = 0; i < n; ++i) {
    std::string t = trim(segs[i].text);
    if (is_internal(t)) continue;
    std::vector<std::string> args = split_args(t);
    if (args.empty()) continue;
    auto found = find_command(args[0]);
    if (!found || found->batch || is_menu_link(found->path)) continue;
    if (engine::is_dos_program(found->path))
      dos_program[i] = true;
    else
      program[i] = found;
  }

  std::vector<SegmentFds> fds(n, SegmentFds{io.in, io.out});
  for (size_t i = 0; i + 1 < n; ++i) {
    int w = -1, r = -1;
    if (dos_program[i + 1] && !program[i] && temp_pipe(&w, &r)) {
      // A DOS program reads what a command run here before it wrote, as
      // DOS passed it on: through a temporary file.
      fds[i].set_out(w);
      fds[i + 1].set_in(r);
    } else if (program[i + 1] || dos_program[i + 1]) {
      int p[2];
      if (pipe2(p, O_CLOEXEC) != 0) {
        p[0] = open_null(O_RDONLY);
        p[1] = open_null(O_WRONLY);
      }
      fds[i].set_out(p[1]);
      fds[i + 1].set_in(p[0]);
    } else {
      // A command here that reads nothing would leave the writer blocked on
      // a full pipe; its output goes nowhere, as on DOS.
      fds[i].set_out(open_null(O_WRONLY));
      fds[i + 1].set_in(open_null(O_RDONLY));
    }
  }
  std::vector<bool> ok(n, true);
  for (size_t i = 0; i < n; ++i) {
    if (auto err = open_redirections(segs[i], fds[i])) {
      say(io, *err);
      ok[i] = false;
    }
  }

  ChildSignalGuard guard;
  std::vector<pid_t> pids(n, -1);
  for (size_t i = 0; i < n; ++i) {
    if (!program[i] || !ok[i]) continue;
    std::vector<std::string> args = split_args(segs[i].text);
    int err = 0;
    pids[i] = start_program(program[i]->path, host_argv(program[i]->path, args),
                            {fds[i].in, fds[i].out}, &err);
    if (pids[i] < 0) say(io, "Cannot run " + args[0] + ": " + std::strerror(err) + "\n");
    fds[i].close_owned();  // the child holds its own copies now
  }
  for (size_t i = 0; i < n; ++i) {
    if (!program[i] && ok[i]) run_segment(segs[i].text, io, {fds[i].in, fds[i].out}, true, false);
    fds[i].close_owned();
  }
  for (size_t i = 0; i < n; ++i) {
    if (pids[i] < 0) continue;
    int status = wait_program(pids[i]);
    if (i + 1 == n) errorlevel_ = status;
  }
}

}  // namespace bx::dos
