// bxcmd: runs DOS batch files on Linux. Under the name "menu" it runs
// C:\MENU.BAT with its arguments, as typing MENU did on DOS.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command/batch.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/search_path.h"
#include "platform/ascii_case.h"
#include "platform/hostfile.h"
#include "runtime/app.h"

namespace {

constexpr const char* kUsage =
    "Usage: bxcmd [BATCHFILE [ARGUMENTS...]]\n"
    "       bxcmd /C COMMAND LINE\n"
    "       menu [CATEGORY BUTTON]\n"
    "\n"
    "Runs a DOS batch file on Linux (CR LF or LF lines) in the batch language of\n"
    "MS-DOS 6: GOTO, IF, FOR, SET, SHIFT, CALL, PAUSE, ECHO, %0 to %9, %NAME%,\n"
    "|, <, > and >>. Without a batch file it is a DOS prompt (DIR, TYPE, COPY,\n"
    "DEL, REN, MD, RD, CD, SET, PATH, PROMPT, VER, VOL, DATE, TIME...) until EXIT.\n"
    "Real DOS programs (.COM, MZ .EXE) run in the terminal in bxcmd's own DOS\n"
    "engine; graphics and DOS-extender programs go to DOSBox in a window.\n"
    "With /C it runs one command line and ends, as COMMAND /C did.\n"
    "Under the name \"menu\" it runs C:\\MENU.BAT, which starts Braxolin.\n"
    "\n"
    "DOS drives are host folders set by BRAXOLIN_DRIVES, for example\n"
    "BRAXOLIN_DRIVES='C=/home/you;D=/' (unset: C: is your home folder, D: is /).\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n";

constexpr const char* kMenuUsage =
    "Usage: menu [CATEGORY [BUTTON]]\n"
    "\n"
    "Starts Braxolin: runs C:\\MENU.BAT with the arguments, as typing MENU did\n"
    "on DOS, and so also the programs chosen from the menu. With a category\n"
    "and a button number the menu opens there.\n"
    "\n"
    "DOS drives are host folders set by BRAXOLIN_DRIVES, for example\n"
    "BRAXOLIN_DRIVES='C=/home/you;D=/' (unset: C: is your home folder, D: is /).\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "See menu(1) and braxolin(1).\n";

}  // namespace

int main(int argc, char** argv) {
  bx::size_limit_as_full_disk();
  using namespace bx::dos;
  bool as_menu = argc > 0 && bx::lower_base_name(argv[0]) == "menu";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  bx::AppInfo info{as_menu ? "menu" : "bxcmd", as_menu ? kMenuUsage : kUsage,
                   as_menu ? "menu " BX_VERSION : "bxcmd " BX_VERSION};
  if (auto status = bx::answer_options(args, info)) return *status;

  std::string error;
  if (!init_drives_from_env(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // What killed runs left half-named (a copy's destination is seldom
  // written to again, so its own sweep might never come).
  bx::sweep_noted_temporaries();
  // Batch files read and extend PATH in DOS form; host programs get the
  // host's form when they start.
  hold_search_path_in_dos_form();
  if (args.empty() && !as_menu) return BatchInterpreter().interactive();
  if (!as_menu && (args[0] == "/C" || args[0] == "/c")) {
    // COMMAND /C, as DOS programs start a command (through COMSPEC).
    std::string line;
    for (size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " " : "") + args[i];
    BatchInterpreter interp;
    interp.run_line(line);
    return interp.errorlevel();
  }
  // The interpreter of the menu chain, or of a batch file named here, is
  // the resident one: EXIT in a batch file does not end it.
  BatchOptions options;
  options.resident = true;
  BatchInterpreter interp(options);
  if (as_menu) return interp.run_menu(args);

  // The batch file as a host path, else found the DOS way.
  std::string path;
  struct stat sb;
  if (stat(args[0].c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) {
    path = args[0];
  } else if (auto found = find_command(args[0]); found && found->batch) {
    path = found->path;
  } else {
    std::fputs("Bad command or file name\n", stdout);
    return 1;
  }
  std::vector<std::string> words{args[0]};
  for (size_t i = 1; i < args.size(); ++i) words.push_back(quote_arg(args[i]));
  return interp.run_batch(path, std::move(words));
}
