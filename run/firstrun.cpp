#include "run/firstrun.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "dos/login_start.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/process.h"

namespace bx {
namespace {

bool said_yes() {
  return LASTKEY() == 'Y' || LASTKEY() == 'y';
}

// Appends the MENU line to C:\AUTOEXEC.BAT after saving it as AUTOEXEC.BAK.
void add_menu_line() {
  const char* bat = "C:\\AUTOEXEC.BAT";
  bool existed = FILE(bat);
  // Without its backup the start-up file is not touched.
  if (existed && !CMD_COPYFILE(bat, "C:\\AUTOEXEC.BAK")) return;
  std::string text = (existed ? MEMOREAD(bat) : std::string()) + "\r\n\r\nMENU\r\n\r\n";
  if (!MEMOWRIT(bat, text))
    BOXER("  Unable to update AUTOEXEC.BAT!  ");
  else if (existed)
    BOXER("  AUTOEXEC.BAT updated, saved to AUTOEXEC.BAK  ");
  else
    BOXER("  No AUTOEXEC.BAT found, created a new one  ");
}

}  // namespace

void FIRST_RUN() {
  Proc p("FIRST_RUN");
  {
    HelpContext help_context(905);
    BOXER(std::vector<std::string>{"Do you want Braxolin to start automatically",
                                   "when you switch on your computer?       Y/N"});
  }
  if (said_yes()) {
    add_menu_line();
    // Nothing on Linux reads AUTOEXEC.BAT: the login file starts the menu.
    dos::add_login_start();
  }

  // The tutorial is offered wherever its program can be started from: the
  // current directory, or installed along PATH as bxdemo.
  if (PROGRAM_FOUND("BXDEMO.EXE")) {
    {
      HelpContext help_context(907);
      BOXER(std::vector<std::string>{"Do you wish to view the ", "tutorial Slide Show? Y/N"});
    }
    if (said_yes()) OVERLAP("BXDEMO.EXE", 600, true);
  }
}

}  // namespace bx
