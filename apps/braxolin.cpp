// braxolin: the menu system.
#include <iostream>

#include "contacts/contact_cli.h"
#include "core/braxolin.h"
#include "core/keytest.h"
#include "platform/app.h"

namespace {

constexpr const char* kHelp =
    "Usage: menu [category [button]]\n"
    "       braxolin [START [category [button]]]\n"
    "       braxolin --keytest | --help | --version\n"
    "       braxolin --import-contacts FILE | --export-contacts FILE\n"
    "                [--format vcard|csv]\n"
    "\n"
    "Braxolin shows push-button menus on an 80 x 25 text screen. Start it\n"
    "with menu, which runs C:\\MENU.BAT through bxcmd and so also the\n"
    "programs chosen from the menu. Without START, braxolin prepares a new\n"
    "installation: it writes C:\\MENU.BAT and BX_RUN.BAT and ends.\n"
    "\n"
    "  --keytest  check the terminal: every character, the code of each key\n"
    "             pressed and the cell of each mouse click (Esc twice ends it)\n"
    "  --import-contacts FILE\n"
    "             add the contacts of a vCard or CSV file to CONTACT.DBF in\n"
    "             the current folder (they are added, never replaced)\n"
    "  --export-contacts FILE\n"
    "             write the contacts of CONTACT.DBF to a vCard 3.0 or CSV file\n"
    "  --format vcard|csv\n"
    "             the file's format when its name does not end in .vcf or .csv\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Environment:\n"
    "  BRAXOLIN_DRIVES   DOS drives as folders, e.g. \"C=/home/ann;D=/\"\n"
    "                    (default: C: is the home folder, D: is /)\n"
    "  BRAXOLIN_PRN      the printer: a file to append to, or |command\n"
    "  BRAXOLIN_COM1..4  serial ports of the modem (default /dev/ttyS0..3)\n"
    "  NO_COLOR          show the screen in monochrome\n"
    "\n"
    "See braxolin(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // The contact options run without the menu screen.
  if (auto code =
          bx::contacts_command({argv + (argc > 0 ? 1 : 0), argv + argc}, std::cout, std::cerr))
    return *code;
  bx::AppInfo info{"braxolin", kHelp, "braxolin " BX_VERSION};
  return bx::run_app(argc, argv, info, [](const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--keytest")
      bx::KEYTEST();
    else
      bx::BRAXOLIN(args);
  });
}
