#include "core/batchfiles.h"

#include <algorithm>
#include <optional>

#include "command/batch_line.h"
#include "command/internal.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "engine/program_file.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "platform/cp437.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {

namespace {

// A program whose output would be gone before it could be read: one of
// the command interpreter's own commands that only print (DATE, VER,
// TYPE ...), or one that cannot be found, whose message would go as fast.
bool only_prints(std::string_view exec) {
  std::string name(dos::trim(exec));
  if (name.empty()) return true;
  if (dos::find_internal(UPPER(name))) return true;
  return !dos::find_command(host_utf8(name));
}

// Whether a line can go into a batch file as it is: a byte below space
// would end it (CR, LF, the DOS end-of-file mark) or reach a program as
// part of an argument it cannot have meant.
bool plain_line(std::string_view line) {
  return std::none_of(line.begin(), line.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The text of a batch file, or nothing when a line is not plain.
std::optional<std::string> batch_text(std::initializer_list<const BatchLines*> parts) {
  std::string text;
  for (const BatchLines* lines : parts)
    for (const std::string& line : *lines) {
      if (!plain_line(line)) return std::nullopt;
      text += line;
      text += "\r\n";
    }
  return text;
}

void refuse_control_characters() {
  BOXER(std::vector<std::string>{
      "Unable to execute!", " ", "The program, its command line, its folder or",
      "its category holds a line break or another", "control character, which would split the",
      "line of the batch file."});
}

}  // namespace

bool WRITE_BX_RUN(const BatchLines& run, const BatchLines& back) {
  std::optional<std::string> text = batch_text({&run, &back});
  if (!text) {
    refuse_control_characters();
    return false;
  }
  if (MEMOWRIT_OWN(BX_RUN_BAT, *text, false)) return true;
  BOXER("Unable to execute!");
  return false;
}

void START_BX_RUN() {
  // Made anew at every start, and a start after each launch must be quick;
  // a file that already holds the start lines is left alone.
  if (MEMOREAD(BX_RUN_BAT) == BX_RUN_START) return;
  if (MEMOWRIT_OWN(BX_RUN_BAT, BX_RUN_START, false)) return;
  const std::string first = "BX_RUN.BAT could not be written:";
  const std::string why = error_text(FERROR()) + ",";
  switch (dos::overwrite_in_place(BX_RUN_BAT, BX_RUN_START)) {
    case dos::Overwritten::kNothing:
      return;  // no former file that could launch anything
    case dos::Overwritten::kWritten:
      BOXER(std::vector<std::string>{first, why, "so it was written over in place."});
      return;
    case dos::Overwritten::kEmptied:
      BOXER(std::vector<std::string>{first, why, "so it was emptied."});
      return;
    case dos::Overwritten::kRemoved:
      BOXER(std::vector<std::string>{first, why, "so it was removed."});
      return;
    case dos::Overwritten::kFailed:
      BOXER(std::vector<std::string>{first, why, "nor emptied: quitting may start the",
                                     "last program again!"});
      return;
  }
}

void WRITE_BX_RUN_FAILED() {
  try {
    if (!MEMOWRIT_OWN(BX_RUN_BAT, BX_RUN_FAILED, false))
      dos::overwrite_in_place(BX_RUN_BAT, BX_RUN_FAILED);
  } catch (...) {
    // The failure that ends the run is the one to report.
  }
}

void WRITEMEN() {
  Proc p("WRITEMEN");
  BatchLines lines{"ECHO OFF", GET_DR() + ":", "CD " + dos::batch_word("\\" + CURDIR()),
                   "BRAXOLIN //E0 //BC START %1 %2", "BX_RUN"};
  std::optional<std::string> text = batch_text({&lines});
  if (!text) {
    refuse_control_characters();
    return;
  }
  // Every launch from the same folder makes the same lines: a file that
  // holds them already is left alone, without waiting for the disk.
  if (MEMOREAD(MENU_BAT) == *text) return;
  if (!MEMOWRIT_OWN(MENU_BAT, *text)) BOXER("Unable to execute!");
}

void ALL_QUIT() {
  if (G.MOUSE) MS_OFF();
  SETCOLOR("W/N, W/N");
  SCROLL();
  SETPOS(0, 0);
  // The cleared screen is the run's last frame; the terminal is given back
  // showing it (empty, cursor at the top left).
  while (DISPCOUNT() > 0) DISPEND();
  flush_screen();
  DBCLOSEALL();
  CMD_QUIT();
}

BatchLines RETURN_LINES(std::string_view menu_key, int button) {
  // A key holding "|", "<", ">" or "%" (a category named "R&D|Sales") must
  // reach MENU as one plain word, not as a pipe or a variable.
  return {GET_DR() + ":",
          "MENU " + dos::batch_word(STRTRAN(menu_key, " ", "^")) + " " + std::to_string(button)};
}

BatchLines KEEP_OUTPUT_LINES(bool only_on_failure) {
  // "@": the lines stay unseen even when the program left ECHO on.
  std::string when = only_on_failure ? "@IF ERRORLEVEL 1 " : "@";
  return {when + "ECHO.", when + "ECHO Press any key to return to Braxolin", when + "PAUSE > NUL"};
}

BatchLines RUN_LINES(std::string_view exec, std::string_view cmdline, bool pause) {
  std::string_view e = exec;
  BatchLines lines;
  if (e.size() >= 2 && e[1] == ':') lines.emplace_back(e.substr(0, 2));
  size_t last = e.rfind('\\');
  size_t first = !e.empty() && e[0] == '\\' ? 0 : e.size() >= 3 && e[2] == '\\' ? 2 : e.npos;
  if (first != e.npos) {
    std::string_view dir = e.substr(first, last - first);  // up to the last "\"
    lines.push_back("CD " + (dir.empty() ? std::string("\\") : dos::batch_word(dir)));
  }
  std::string_view name = last == e.npos ? e : e.substr(last + 1);
  lines.push_back("CALL " + dos::batch_word(name) + " " + std::string(cmdline));
  if (pause) {
    lines.emplace_back("PAUSE");
  } else {
    BatchLines keep = KEEP_OUTPUT_LINES(!only_prints(exec));
    lines.insert(lines.end(), keep.begin(), keep.end());
  }
  return lines;
}

std::string FOR_PROGRAM(std::string_view exec, std::string_view cmdline) {
  std::optional<dos::FoundCommand> found = dos::find_command(host_utf8(dos::trim(exec)));
  if (!found || found->batch || !engine::is_dos_program(found->path)) return std::string(cmdline);
  return utf8_to_cp437_exact(cmdline).value_or(std::string(cmdline));
}

std::string COMMAND_FOR_PROGRAM(std::string_view folder, std::string_view command) {
  std::vector<std::string> words = dos::split_args(command);
  if (words.empty() || folder.size() < 2) return std::string(command);
  // Looked up where the batch file runs it.
  dos::DriveStateKeeper keep;
  if (!dos::set_current_drive(folder[0]) || dos::change_dir(folder) != 0)
    return std::string(command);
  return FOR_PROGRAM(words[0], command);
}

}  // namespace bx
