// braxolin: the menu system.
#include "core/braxolin.h"
#include "core/keytest.h"
#include "platform/app.h"

namespace {

constexpr const char* kHelp =
    "Usage: braxolin [START [category button]]\n"
    "       braxolin --keytest\n"
    "\n"
    "Braxolin is a full-screen menu system for the text terminal. It is\n"
    "normally started by MENU (bxcmd running C:\\MENU.BAT), which also runs\n"
    "the programs chosen from the menu.\n"
    "\n"
    "  --keytest  check the terminal: every character, the code of each key\n"
    "             pressed and the cell of each mouse click (Esc twice ends it)\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Environment:\n"
    "  BRAXOLIN_DRIVES   DOS drives as folders, e.g. \"C=/home/ann;D=/\"\n"
    "                    (default: C: is the home folder, D: is /)\n"
    "  BRAXOLIN_COM1..4  serial ports for the modem (default /dev/ttyS0..3)\n"
    "  BRAXOLIN_PRN      the printer: a file to append to, or |command\n"
    "  NO_COLOR          show the screen without colours\n";

}  // namespace

int main(int argc, char** argv) {
  bx::AppInfo info{"braxolin", kHelp, "braxolin " BX_VERSION};
  return bx::run_app(argc, argv, info, [](const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--keytest")
      bx::KEYTEST();
    else
      bx::BRAXOLIN(args);
  });
}
