#include "runtime/process.h"

#include <cstdlib>
#include <string>

#include "command/batch.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "platform/child.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"

namespace bx {
namespace {

int run_child(std::string_view cmdline, Terminal* term) {
  Console& con = plain_console();
  if (dos::trim(cmdline).empty()) {
    const char* shell = std::getenv("SHELL");
    std::string path = shell && *shell ? shell : "/bin/sh";
    int status = bx::run_program(path, {path}, {con.in, con.out});
    if (status < 0) write_all(con.out, "Cannot run " + path + "\n");
    return status;
  }
  // A batch file's drive lines and CD must not move the system's own
  // current directory, where its files live.
  dos::DriveStateKeeper keep;
  dos::BatchOptions options;
  options.console = con;
  options.screen = term;
  dos::BatchInterpreter interp(options);
  if (auto status = interp.run_command(cmdline)) return *status;
  // Shown on the plain terminal: wait, or the screen coming back hides it.
  write_all(con.out, "Bad command or file name\nPress any key to continue . . .");
  if (con.read_key) con.read_key();
  write_all(con.out, "\n");
  return -1;
}

// CP437 lines separated by "\n".
void show_banner(std::string_view banner) {
  std::string out;
  size_t start = 0;
  for (size_t end; start <= banner.size(); start = end + 1) {
    end = banner.find('\n', start);
    if (end == std::string_view::npos) end = banner.size();
    out += cp437_to_utf8(banner.substr(start, end - start)) + "\n";
  }
  write_all(plain_console().out, out);
}

}  // namespace

int OVERLAP(std::string_view cmdline, int, bool, std::string_view banner) {
  Terminal* term = rt_terminal();
  if (term) term->suspend();
  if (!banner.empty()) show_banner(banner);
  int status = run_child(cmdline, term);
  if (term) {
    term->resume();
    if (rt_state().started) flush_screen();
  }
  return status;
}

}  // namespace bx

namespace bx {

bool PROGRAM_FOUND(std::string_view name) {
  return dos::find_command(dos::trim(name)).has_value();
}

}  // namespace bx
