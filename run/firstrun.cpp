#include "run/firstrun.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/shared.h"
#include "dos/login_start.h"
#include "platform/error_words.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/process.h"
#include "runtime/strings.h"

namespace bx {
namespace {

bool said_yes() {
  return LASTKEY() == 'Y' || LASTKEY() == 'y';
}

// Appends the MENU line to C:\AUTOEXEC.BAT after saving it as AUTOEXEC.BAK;
// what was done, in words.
std::string add_menu_line() {
  const char* bat = "C:\\AUTOEXEC.BAT";
  bool existed = FILE(bat);
  // Without its backup the start-up file is not touched.
  if (existed && !FILECOPY(bat, "C:\\AUTOEXEC.BAK"))
    return "Unable to save AUTOEXEC.BAT: " + FERROR_TEXT();
  std::string text = (existed ? MEMOREAD(bat) : std::string()) + "\r\n\r\nMENU\r\n\r\n";
  if (!MEMOWRIT(bat, text)) return "Unable to update AUTOEXEC.BAT: " + FERROR_TEXT();
  return existed ? "AUTOEXEC.BAT updated, saved to AUTOEXEC.BAK"
                 : "No AUTOEXEC.BAT found, created a new one";
}

// Nothing on Linux reads AUTOEXEC.BAT: the login file starts the menu.
// What was written where, in words.
std::vector<std::string> add_login_block() {
  dos::LoginStart login = dos::add_login_start();
  if (login.path.empty()) return {"No home folder: nothing was added for the login."};
  std::string path = shown_path(login.path, 60);
  if (login.error != 0)
    return {"Unable to write the login start into", path, error_text(login.error)};
  return {"Linux reads no AUTOEXEC.BAT: the menu starts at login",
          login.replaced ? "from the Braxolin block, now for this installation, in"
                         : "from a Braxolin block added at the end of",
          path};
}

// The box after Y: what was written where. It takes its width from its
// first line.
void tell(std::vector<std::string> lines) {
  size_t width = 0;
  for (const auto& l : lines) width = std::max(width, l.size());
  lines[0] = PADR(lines[0], static_cast<int>(width));
  BOXER(lines);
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
    std::vector<std::string> lines = {add_menu_line(), " "};
    std::vector<std::string> login = add_login_block();
    lines.insert(lines.end(), login.begin(), login.end());
    HelpContext help_context(905);
    tell(lines);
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
