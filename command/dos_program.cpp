#include "command/dos_program.h"

#include "command/break_key.h"
#include "command/dosbox.h"
#include "engine/engine.h"

namespace bx::dos {
namespace {

bool blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string command_tail(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  bool quoted = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (!quoted && blank(text[i])) break;
  }
  std::string tail(text.substr(i));
  while (!tail.empty() && blank(tail.back())) tail.pop_back();
  return tail;
}

int run_dos_command(const std::string& name, const std::string& host_path, std::string_view tail,
                    ChildFds io, const Console& console, Terminal* screen, int msg) {
  engine::DosRun run;
  run.host_path = host_path;
  run.name = name;
  run.tail = std::string(tail);
  run.in = io.in;
  run.out = io.out;
  run.console_in = console.in;
  run.console_out = console.out;
  run.lent = screen;
  engine::DosResult r = engine::run_dos_program(run);
  switch (r.kind) {
    case engine::DosResult::kEnded:
      if (r.by_break) note_break();
      if (!r.wanted.empty())
        write_all(msg,
                  name + " asked for " + r.wanted +
                      ", which the DOS engine does not have; DOSBox can run it in a window.\n");
      return r.status;
    case engine::DosResult::kFailed:
      write_all(msg, "Cannot run " + name + ": " + r.why + "\n");
      return -1;
    case engine::DosResult::kRefused:
      break;
  }
  if (!r.dosbox) {
    write_all(msg, "Cannot run " + name + ": " + r.why + "\n");
    return -1;
  }
  if (!dosbox_has_window()) {
    write_all(msg, "Cannot run " + name + ": " + r.why +
                       "; DOSBox can run it, in a window on a graphical display.\n");
    return -1;
  }
  std::string why;
  int status = run_in_dosbox(host_path, run.tail, io, &why);
  if (status < 0) write_all(msg, "Cannot run " + name + ": " + r.why + "; " + why + "\n");
  return status;
}

}  // namespace bx::dos
