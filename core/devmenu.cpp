// The hidden developer menu of the button menus (Alt-=): a temporary shell,
// a forced crash to try the error handler, the other display kind's
// colours, and the diagnostics report for support.
#include <string>
#include <vector>

#include "core/assist.h"
#include "core/config.h"
#include "core/dialogs.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

enum Item { kShell = 1, kCrash, kAdapter, kDiagnostics, kQuit };

void dos_shell() {
  const char* lines[] = {"Braxolin resident in memory. Temporary shell to DOS.",
                         "Type EXIT to return to Braxolin ..."};
  SETCURSOR(SC_NORMAL);
  SCROLL();
  SETPOS(0, 0);
  DEVOUT(lines[0]);
  SETPOS(1, 0);
  DEVOUT(lines[1]);
  OVERLAP("", 600, true, std::string(lines[0]) + "\n" + lines[1]);
  SETCURSOR(SC_NONE);
}

void adapter_toggle() {
  G.VD = !G.VD;
  default_colours();
}

void diagnostics() {
  if (!MEMOWRIT_OWN(ASSIST_FILE, ASSIST_TEXT())) {
    std::string why = FERROR_TEXT();
    BOXER(std::vector<std::string>{
        PADR("  Unable to create ASSIST.BX!  ", static_cast<int>(why.size())), why});
    return;
  }
  std::vector<std::string> lines = {
      "System has been diagnosed.      ", "A file called ASSIST.BX has been",
      "created. Please print and send  ", "this file along with a DETAILED ",
      "description of the problem to:  ", ""};
  lines.insert(lines.end(), G.SUPPORT_ADDRESS.begin(), G.SUPPORT_ADDRESS.end());
  lines.push_back("");
  lines.push_back("Support/Order " + G.SUPPORT_PHONE);
  lines.push_back("FAX " + G.SUPPORT_FAX);
  BOXER(lines);
}

}  // namespace

void developer_menu() {
  Proc p("DEVMENU");
  ScreenKept kept;
  std::string back = "W+/" + G.BACKGROUND;
  DISPBEGIN();
  SHADOW(9, 27, 17, 57, 8);
  DISPBOX(8, 25, 16, 55, std::string(9, ' '), back);
  DISPOUTAT(8, 29, CHR(0xE1) + "eta Test Use *ONLY*", back);
  DISPEND();

  int item;
  {
    HelpContext help_context(922);
    std::string old_colours =
        SETCOLOR(G.BRFORELO + "/" + G.BRBACKLO + "," + G.BRFOREHI + "/" + G.BRBACKHI);
    item = ACHOICE(10, 30, 14, 50,
                   {"DOS Shell", "Force crash!", "Adapter toggle", "Diagnostics", "Quit back"});
    SETCOLOR(old_colours);
  }

  switch (item) {
    case kShell:
      dos_shell();
      break;
    case kCrash:
      undefined_variable("FAKE_ERROR");
      break;
    case kAdapter:
      adapter_toggle();
      break;
    case kDiagnostics:
      diagnostics();
      break;
    default:
      break;
  }
}

}  // namespace bx
