#include "command/batch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "command/batch_reader.h"
#include "command/break_key.h"
#include "command/dos_program.h"
#include "command/internal.h"
#include "dos/command_line.h"
#include "dos/devices.h"
#include "dos/drives.h"
#include "dos/printer.h"
#include "dos/search_path.h"
#include "engine/program_file.h"
#include "platform/ascii_case.h"
#include "platform/child.h"
#include "platform/cp437.h"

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

int open_null(int flags) {
  return open("/dev/null", flags | O_CLOEXEC);
}

// The fds of one command of a line, and which of them this interpreter
// opened (and so closes when the command is done). Output to the printer
// is gathered in memory and printed when the command is done.
struct SegmentFds {
  int in = 0;
  int out = 1;
  bool own_in = false;
  bool own_out = false;
  bool printer = false;  // out gathers what goes to PRN
  bool wrote_file = false;
  // After a child has got its copies: the printer's gathering stays open.
  void close_for_child() {
    if (own_in) close(in);
    own_in = false;
    if (!printer) close_owned();
  }
  void close_owned() {
    if (own_in) close(in);
    if (own_out) close(out);
    own_in = own_out = printer = false;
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
    printer = false;
  }
  // Sends what was gathered for the printer; the message when it failed.
  std::optional<std::string_view> print() const {
    if (!printer) return std::nullopt;
    std::string data;
    char buf[4096];
    ssize_t n;
    off_t at = 0;
    while ((n = pread(out, buf, sizeof buf, at)) > 0) {
      data.append(buf, static_cast<size_t>(n));
      at += n;
    }
    if (data.empty() || print_data(data) == 0) return std::nullopt;
    return "Printer not ready\n";
  }
};

// Opens the redirections of a command over its fds: DOS devices as
// devices (NUL nothing, CON the console, PRN and LPTn the printer, AUX and
// COMn the serial port), anything else a DOS path. On failure returns the
// message to show.
std::optional<std::string_view> open_redirections(const Segment& seg, SegmentFds& fds) {
  if (!seg.in.empty()) {
    std::string name = host_utf8(seg.in);
    if (auto dev = dos_device(name)) {
      if (dev->kind == Device::Kind::kSerial) {
        int fd = open(serial_host_path(*dev).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return "File not found\n";
        fds.set_in(fd);
      } else if (dev->kind != Device::Kind::kConsole) {
        fds.set_in(open_null(O_RDONLY));
      }
    } else {
      auto host = to_host(name);
      int fd = host ? open_redirect_in(*host) : -1;
      if (fd < 0) return "File not found\n";
      fds.set_in(fd);
    }
  }
  if (!seg.out.empty()) {
    std::string name = host_utf8(seg.out);
    if (auto dev = dos_device(name)) {
      switch (dev->kind) {
        case Device::Kind::kConsole:
          break;
        case Device::Kind::kNul:
          fds.set_out(open_null(O_WRONLY));
          break;
        case Device::Kind::kPrinter: {
          int fd = memfd_create("prn", MFD_CLOEXEC);
          if (fd < 0) return "File creation error\n";
          fds.set_out(fd);
          fds.printer = true;
          break;
        }
        case Device::Kind::kSerial: {
          int fd = open(serial_host_path(*dev).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
          if (fd < 0) return "File creation error\n";
          fds.set_out(fd);
          break;
        }
      }
    } else {
      auto host = to_host(name);
      int fd = host ? open_redirect_out(*host, seg.append) : -1;
      if (fd < 0) return "File creation error\n";
      fds.set_out(fd);
      fds.wrote_file = true;
    }
  }
  return std::nullopt;
}

// Commands carried out by the interpreter itself, CALL included.
bool is_internal(std::string_view text) {
  static constexpr std::string_view kNames[] = {
      "CALL",    "ECHO", "CD",   "CHDIR", "CLS", "PAUSE", "REM",      "SHIFT",
      "COMMAND", "EXIT", "GOTO", "IF",    "FOR", "LH",    "LOADHIGH",
  };
  std::string word = command_word(text).word;
  for (auto name : kNames)
    if (word == name) return true;
  return is_drive_line(text) || find_internal(word) != nullptr;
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

// A host program's arguments: UTF-8 (typed text and batch lines in CP437
// become UTF-8), DOS paths with a drive as host paths.
std::vector<std::string> host_argv(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> argv{path};
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(host_arg(host_utf8(args[i])));
  return argv;
}

// A status that tells Ctrl-C ended the program.
void note_interrupted(int status) {
  if (status == kInterruptedStatus) note_break();
}

}  // namespace

BatchInterpreter::Frame::Frame(const std::string& path, std::vector<std::string> w)
    : file(std::make_unique<BatchFile>(path)), words(std::move(w)) {}

BatchInterpreter::BatchInterpreter(BatchOptions options)
    : opt_(std::move(options)), base_{opt_.console.in, opt_.console.out} {
  struct stat sb;
  if (!opt_.self_exe.empty() && stat(opt_.self_exe.c_str(), &sb) == 0) {
    self_dev_ = sb.st_dev;
    self_ino_ = sb.st_ino;
    self_known_ = true;
  }
}

BatchInterpreter::~BatchInterpreter() = default;

void BatchInterpreter::say(Io io, std::string_view text) const {
  // A terminal shows UTF-8; files and pipes get the bytes as they are.
  if (io.out == opt_.console.out && opt_.console.utf8)
    write_all(io.out, console_utf8(text));
  else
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
  if (opt_.console.utf8) c.utf8_out = opt_.console.out;
  c.rows = opt_.console.rows;
  return c;
}

bool BatchInterpreter::is_menu_link(const std::string& path) const {
  size_t slash = path.rfind('/');
  std::string base = ascii_lower(slash == std::string::npos ? path : path.substr(slash + 1));
  struct stat sb;
  return self_known_ && base == "menu" && stat(path.c_str(), &sb) == 0 && sb.st_dev == self_dev_ &&
         sb.st_ino == self_ino_;
}

bool BatchInterpreter::is_comspec(std::string_view word) const {
  // COMMAND.COM under any folder is this interpreter, and so is the program
  // COMSPEC names (%COMSPEC% /C ... in a batch file), even when it names
  // the user's own shell for COMMAND at the prompt.
  size_t cut = word.find_last_of("\\/:");
  std::string_view base = cut == std::string_view::npos ? word : word.substr(cut + 1);
  if (equal_nocase(base, "COMMAND.COM")) return true;
  // COMSPEC names a path: a word without a folder is never it.
  if (cut == std::string_view::npos) return false;
  const char* spec = std::getenv("COMSPEC");
  return spec && *spec && equal_nocase(word, spec);
}

int BatchInterpreter::run_batch(const std::string& host_path, std::vector<std::string> words) {
  Frame frame(absolute(host_path), std::move(words));
  run_frame(frame, base_);
  return errorlevel_;
}

int BatchInterpreter::run_menu(const std::vector<std::string>& args) {
  std::vector<std::string> words{"MENU"};
  for (const auto& a : args) words.push_back(quote_arg(a));
  for (;;) {
    auto host = to_host("C:\\MENU.BAT");
    struct stat sb;
    if (!host || stat(host->c_str(), &sb) != 0) {
      // On Linux a missing MENU.BAT means braxolin has not prepared a folder
      // yet (or C: is another folder now): say how to make it.
      say(base_, std::string(kBadCommand) + "No C:\\MENU.BAT" + (host ? " (" + *host + ")" : "") +
                     ": run braxolin in the folder that is to hold the menu first.\n");
      return 1;
    }
    terminated_ = false;
    run_batch(*host, words);
    if (!terminated_) return errorlevel_;
    // The user ended a batch job with Ctrl-C: the menu comes back.
    words = {"MENU"};
    echo_ = true;
  }
}

int BatchInterpreter::run_line(std::string_view line) {
  execute(line, base_, false);
  return errorlevel_;
}

std::optional<int> BatchInterpreter::run_command(std::string_view cmdline) {
  std::vector<std::string> args = split_args(cmdline);
  if (args.empty()) return std::nullopt;
  auto found = find_command(args[0]);
  if (!found) return std::nullopt;
  if (found->batch) {
    Frame frame(found->path, raw_words(cmdline));
    run_frame(frame, base_);
    return errorlevel_;
  }
  int status = start_found(args[0], found->path, args, command_tail(cmdline), base_, base_);
  if (status >= 0) errorlevel_ = status;
  return status;
}

int BatchInterpreter::start_found(const std::string& name, const std::string& path,
                                  const std::vector<std::string>& args, std::string_view tail,
                                  Io msg, Io io) {
  touch();
  if (engine::is_dos_program(path)) {
    int status =
        run_dos_command(name, path, tail, {io.in, io.out}, opt_.console, opt_.screen, msg.out);
    note_interrupted(status);
    return status;
  }
  int err = 0;
  std::vector<std::string> env = host_environment();
  int status = run_program(path, host_argv(path, args), {io.in, io.out}, &err, &env);
  if (status < 0) say(msg, "Cannot run " + name + ": " + std::strerror(err) + "\n");
  note_interrupted(status);
  return status;
}

bool BatchInterpreter::ask_terminate(bool show_key) {
  Io con{opt_.console.in, opt_.console.out};
  // A key read raw is shown here; the terminal has shown the one that
  // came as a signal.
  say(con, std::string(show_key ? "^C" : "") + std::string(eol(con)));
  clear_break();
  say(con, "Terminate batch job (Y/N)? ");
  for (;;) {
    int key = opt_.console.read_key ? opt_.console.read_key() : -1;
    // Ctrl-C again, or no keyboard at all, ends the job as Y does; any
    // other key is no answer.
    bool yes = key == 'Y' || key == 'y' || key == 3 || key < 0;
    if (yes || key == 'N' || key == 'n') {
      say(con, std::string(yes ? "Y" : "N") + std::string(eol(con)));
      touch();
      clear_break();
      return yes;
    }
  }
}

void BatchInterpreter::check_break() {
  if (!break_pending() || !frame_ || terminated_) return;
  if (ask_terminate(false)) terminated_ = true;
}

std::optional<std::string> BatchInterpreter::next_line(Frame& frame, Io io) {
  if (frame.at_end) return std::nullopt;
  bool missing = false;
  auto line = frame.file->line_at(frame.offset, frame.seen != changes_, &missing);
  frame.seen = changes_;
  if (missing) {
    say(io, "Batch file missing\n");
    return std::nullopt;
  }
  if (!line) return std::nullopt;
  frame.offset += static_cast<off_t>(line->consumed);
  frame.at_end = line->end_mark;
  return std::move(line->text);
}

void BatchInterpreter::run_frame(Frame& frame, Io io) {
  if (depth_ >= kMaxDepth) {
    say(io, "Batch files nested too deeply\n");
    return;
  }
  BreakCatcher catcher;
  ++depth_;
  Frame* outer = frame_;
  frame_ = &frame;
  // Each batch file has its own ECHO state: the caller's comes back when
  // a CALLed file ends.
  bool outer_echo = echo_;
  while (!exit_ && !terminated_) {
    check_break();
    if (terminated_) break;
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
      // The batch file named takes over; the FOR of this one ends with it.
      frame.file = std::make_unique<BatchFile>(chain_->path);
      frame.words = std::move(chain_->words);
      frame.offset = 0;
      frame.at_end = false;
      frame.in_for = false;
      frame.seen = 0;
      chain_.reset();
    }
  }
  frame_ = outer;
  echo_ = outer_echo;
  --depth_;
  if (depth_ == 0) clear_break();
}

void BatchInterpreter::execute(std::string_view line, Io io, bool call) {
  // FOR carries the redirections and pipes of its line into the command it
  // runs for each item, opened anew each time, as DOS did.
  if (is_for_line(line) || !has_operator(line)) {
    run_segment(line, io, io, call, !call);
    return;
  }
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
  // Blanks before a redirection are not part of the command's text; at
  // the end of a line they are (SET X=A  keeps them).
  std::string text = redirected ? trim(seg.text) : seg.text;
  run_segment(text, io, {fds.in, fds.out}, call, !call && !redirected);
  if (auto err = fds.print()) say(io, *err);
  if (fds.wrote_file) touch();
  fds.close_owned();
}

void BatchInterpreter::run_segment(std::string_view text, Io msg, Io io, bool call,
                                   bool may_chain) {
  std::string_view line = trim_view(text);
  if (line.empty()) return;
  CommandWord cw = command_word(line);
  // The blanks at the end of a line belong to a SET value alone, as DOS
  // kept them there.
  std::string_view word = cw.word;
  if (word == "SET") {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    cw = command_word(text);
  }
  word = cw.word;
  if (word == "CALL") {
    run_segment(cw.rest, msg, io, true, false);
    return;
  }
  if (word == "LH" || word == "LOADHIGH") {
    // Upper memory is no concern here: the program runs as it is.
    std::string_view rest = cw.rest;
    for (;;) {
      while (!rest.empty() && is_separator(rest.front())) rest.remove_prefix(1);
      if (rest.empty() || rest.front() != '/') break;
      // A switch (/L:1,2;3) runs to the next blank.
      while (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') rest.remove_prefix(1);
    }
    run_segment(rest, msg, io, call, may_chain);
    return;
  }
  if (is_comspec(cw.word)) {
    secondary(cw.rest, msg, io);
    return;
  }
  if (run_internal(line, cw, msg, io, may_chain && !call)) return;
  run_external(line, msg, io, may_chain && !call);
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
    Frame frame(found->path, std::move(words));
    run_frame(frame, io);
    return;
  }
  int status = start_found(args[0], found->path, args, command_tail(text), msg, io);
  if (status >= 0) errorlevel_ = status;
}

void BatchInterpreter::run_pipeline(const std::vector<Segment>& segs, Io io) {
  size_t n = segs.size();
  touch();
  // Programs run side by side, joined by pipes; the internal commands and
  // batch files among them run here, one after another, once the programs
  // have started.
  std::vector<std::optional<FoundCommand>> program(n);
  std::vector<bool> dos_program(n, false);
  for (size_t i = 0; i < n; ++i) {
    std::string t = trim(segs[i].text);
    if (is_internal(t)) continue;
    std::vector<std::string> args = split_args(t);
    if (args.empty() || is_comspec(command_word(t).word)) continue;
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

  std::vector<std::string> env = host_environment();
  ChildSignalGuard guard;
  std::vector<pid_t> pids(n, -1);
  for (size_t i = 0; i < n; ++i) {
    if (!program[i] || !ok[i]) continue;
    std::vector<std::string> args = split_args(segs[i].text);
    int err = 0;
    pids[i] = start_program(program[i]->path, host_argv(program[i]->path, args),
                            {fds[i].in, fds[i].out}, &err, &env);
    if (pids[i] < 0) say(io, "Cannot run " + args[0] + ": " + std::strerror(err) + "\n");
    // The child holds its own copies now; what goes to the printer is read
    // back once it has ended.
    fds[i].close_for_child();
  }
  for (size_t i = 0; i < n; ++i) {
    if (!program[i] && ok[i]) {
      run_segment(trim(segs[i].text), io, {fds[i].in, fds[i].out}, true, false);
      if (auto err = fds[i].print()) say(io, *err);
      fds[i].close_owned();
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (pids[i] < 0) continue;
    int status = wait_program(pids[i]);
    note_interrupted(status);
    if (auto err = fds[i].print()) say(io, *err);
    fds[i].close_owned();
    if (i + 1 == n) errorlevel_ = status;
  }
  for (auto& f : fds) f.close_owned();
}

}  // namespace bx::dos
