#include "core/batchfiles.h"

#include "platform/batch_line.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {

bool WRITE_BX_RUN(const std::string& text) {
  if (MEMOWRIT(BX_RUN_BAT, text, false)) return true;
  BOXER("Unable to execute!");
  return false;
}

void WRITEMEN() {
  Proc p("WRITEMEN");
  std::string text = "ECHO OFF\r\n";
  text += GET_DR();
  text += ":\r\n";
  std::string dir = "\\";
  dir += CURDIR();
  text += "CD ";
  text += dos::batch_word(dir);
  text += "\r\n";
  text += "BRAXOLIN //E0 //BC START %1 %2\r\n";
  text += "BX_RUN\r\n";
  // Every launch from the same folder makes the same lines: a file that
  // holds them already is left alone, without waiting for the disk.
  if (MEMOREAD(MENU_BAT) == text) return;
  if (!MEMOWRIT(MENU_BAT, text)) BOXER("Unable to execute!");
}

void ALL_QUIT() {
  if (G.MOUSE) MS_OFF();
  SETCOLOR("W/N, W/N");
  SCROLL();
  SETPOS(0, 0);
  DBCLOSEALL();
  __QUIT();
}

std::string RETURN_LINES(std::string_view menu_key, int button) {
  // A key holding "|", "<", ">" or "%" (a category named "R&D|Sales") must
  // reach MENU as one plain word, not as a pipe or a variable.
  return GET_DR() + ":\r\nMENU " + dos::batch_word(STRTRAN(menu_key, " ", "^")) + " " +
         std::to_string(button) + "\r\n";
}

std::string RUN_LINES(std::string_view exec, std::string_view cmdline, bool pause) {
  std::string_view e = exec;
  std::string text;
  if (e.size() >= 2 && e[1] == ':') text += std::string(e.substr(0, 2)) + "\r\n";
  size_t last = e.rfind('\\');
  size_t first = !e.empty() && e[0] == '\\' ? 0 : e.size() >= 3 && e[2] == '\\' ? 2 : e.npos;
  if (first != e.npos) {
    std::string_view dir = e.substr(first, last - first);  // up to the last "\"
    text += "CD " + (dir.empty() ? std::string("\\") : dos::batch_word(dir)) + "\r\n";
  }
  std::string_view name = last == e.npos ? e : e.substr(last + 1);
  text += "CALL " + dos::batch_word(name) + " " + std::string(cmdline) + "\r\n";
  if (pause) text += "PAUSE\r\n";
  return text;
}

}  // namespace bx
