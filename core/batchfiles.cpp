#include "core/batchfiles.h"

#include <algorithm>
#include <optional>

#include "command/batch_line.h"
#include "dos/files.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "platform/hostfile.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {

namespace {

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
  const std::string why = dos_error_text(FERROR()) + ",";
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
  if (pause) lines.emplace_back("PAUSE");
  return lines;
}

}  // namespace bx
