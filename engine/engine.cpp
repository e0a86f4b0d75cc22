#include "engine/engine.h"

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <memory>

#include "dos/drives.h"
#include "engine/exe_header.h"
#include "engine/session.h"
#include "platform/child.h"
#include "platform/cp437.h"
#include "platform/tty_signals.h"

namespace bx::engine {
namespace {

// The command interpreter that COMMAND.COM stands for: bxcmd beside this
// program, else on the search path.
std::string command_interpreter() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    std::string self(buf, static_cast<size_t>(n));
    std::string beside = self.substr(0, self.rfind('/') + 1) + "bxcmd";
    if (access(beside.c_str(), X_OK) == 0) return beside;
  }
  for (const std::string& dir : host_path_dirs())
    if (access((dir + "/bxcmd").c_str(), X_OK) == 0) return dir + "/bxcmd";
  return {};
}

std::string base_name(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

DosResult run_dos_program(const DosRun& run) {
  DosResult r;
  std::string file;
  if (int e = read_program_file(run.host_path, &file)) {
    r.kind = DosResult::kFailed;
    r.why = e == 8 ? "too large for DOS" : e == 5 ? "access denied" : "file not found";
    return r;
  }
  if (!read_program(file)) {
    r.kind = DosResult::kFailed;
    r.why = "damaged program file";
    return r;
  }
  switch (program_kind(file)) {
    case ProgramKind::kWindows:
      r.kind = DosResult::kFailed;
      r.why = "it is a Windows program";
      return r;
    case ProgramKind::kExtender:
      r.kind = DosResult::kRefused;
      r.why = "it runs in protected mode through a DOS extender";
      r.dosbox = true;
      return r;
    case ProgramKind::kDos:
      break;
  }

  RunSetup setup;
  setup.host_path = run.host_path;
  auto dos = dos::to_dos(run.host_path);
  std::string shown =
      dos ? *dos : std::string(1, dos::current_drive()) + ":\\" + base_name(run.host_path);
  setup.dos_path = dos_upper(utf8_to_cp437(shown));
  setup.name = run.name;
  // Text typed at a terminal arrives as UTF-8; a DOS program reads CP437.
  setup.tail = is_utf8(run.tail) ? utf8_to_cp437(run.tail) : run.tail;
  setup.in = run.in;
  setup.out = run.out;
  setup.in_console = run.in == run.console_in;
  setup.out_console = run.out == run.console_out;
  setup.console_out = run.console_out;
  setup.terminal = run.terminal;
  setup.lent = run.lent;
  setup.command_host = command_interpreter();

  Outcome o;
  {
    auto session = std::make_unique<Session>(setup);
    o = session->run();
  }  // the terminal is given back here
  if (o.signal != 0) tty::die_of(o.signal);
  r.kind = o.kind == Outcome::kEnded     ? DosResult::kEnded
           : o.kind == Outcome::kRefused ? DosResult::kRefused
                                         : DosResult::kFailed;
  r.status = o.status;
  r.why = o.why;
  r.dosbox = o.dosbox;
  r.by_break = o.by_break;
  if (o.kind == Outcome::kEnded && o.status != 0) r.wanted = o.wanted;
  return r;
}

}  // namespace bx::engine
