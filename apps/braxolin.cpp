// braxolin: the menu system.
#include <ext/stdio_sync_filebuf.h>

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>

#include "contacts/contact_cli.h"
#include "core/batchfiles.h"
#include "maint/passreset.h"
#include "platform/hostfile.h"
#include "run/braxolin.h"
#include "run/keytest.h"
#include "runtime/app.h"
#include "runtime/error.h"

namespace {

constexpr const char* kHelp =
    "Usage: menu [category [button]]\n"
    "       braxolin [START [category [button]]]\n"
    "       braxolin --keytest | -h | --help | --version\n"
    "       braxolin --clear-password NAME\n"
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
    "  --clear-password NAME\n"
    "             remove a forgotten password from the entry NAME (the rest\n"
    "             of the line, blanks and all), after asking; run it in\n"
    "             Braxolin's directory\n"
    "  --import-contacts FILE\n"
    "             add the contacts of a vCard or CSV file to CONTACT.DBF in\n"
    "             the current folder (they are added, never replaced)\n"
    "  --export-contacts FILE\n"
    "             write the contacts of CONTACT.DBF to a vCard 3.0 or CSV file\n"
    "  --format vcard|csv\n"
    "             the file's format when its name does not end in .vcf or .csv\n"
    "  -h, --help show this help\n"
    "  --version  show the version\n"
    "\n"
    "Environment:\n"
    "  BRAXOLIN_DRIVES   DOS drives as folders, e.g. \"C=/home/ann;D=/\"\n"
    "                    (default: C: is the home folder, D: is /)\n"
    "  BRAXOLIN_PRN      the printer: a file to append to, or |command\n"
    "  BRAXOLIN_COM1..4  serial ports of the modem (default /dev/ttyS0..3)\n"
    "  BRAXOLIN_EDIT_MAX the largest file the built-in editor opens, in bytes\n"
    "                    or with K, M or G (default 64M)\n"
    "  NO_COLOR          show the screen in monochrome\n"
    "\n"
    "See braxolin(1).\n";

// The standard streams over C's stdin, stdout and stderr, made only where
// an option prints through them: <iostream> would set up every stream and
// the locale library at each start, and a start of the menu needs neither.
struct StdStreams {
  __gnu_cxx::stdio_sync_filebuf<char> in_buf{stdin}, out_buf{stdout}, err_buf{stderr};
  std::istream in{&in_buf};
  std::ostream out{&out_buf};
  std::ostream err{&err_buf};
};

const bx::AppOption kKeyTest{"--keytest"};
// The entry's name may hold blanks, and is typed as the tutorial words it:
// the rest of the line is the name, quoted or not.
const bx::AppOption kClearPassword{"--clear-password", true, true};

}  // namespace

int main(int argc, char** argv) {
  bx::size_limit_as_full_disk();
  // The contact options run without the menu screen (and only they need the
  // streams made for them).
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto contact_option = [](const std::string& a) {
    return a.starts_with("--import-contacts") || a.starts_with("--export-contacts");
  };
  if (std::any_of(args.begin(), args.end(), contact_option)) {
    StdStreams io;
    if (auto code = bx::contacts_command(args, io.out, io.err)) return *code;
  }
  bx::AppInfo info{"braxolin", kHelp, "braxolin " BX_VERSION, {kKeyTest, kClearPassword}};
  // The reason stays on the screen: the next batch file pauses over it.
  info.on_failure = [] { bx::WRITE_BX_RUN_FAILED(); };
  // The options were checked before the body runs: an option never reaches
  // the start-up, which would take it for a new installation.
  return bx::run_app(argc, argv, info, [](std::vector<std::string> args) {
    if (!args.empty() && args[0] == kKeyTest.name) {
      bx::KEYTEST();
    } else if (auto name = bx::option_value(args, kClearPassword)) {
      StdStreams io;
      bx::ERRORLEVEL(bx::CLEAR_PASSWORD(*name, io.in, io.out, io.err));
    } else {
      if (!args.empty() && args[0] == "--") args.erase(args.begin());
      bx::BRAXOLIN(args);
    }
  });
}
