#include "run/braxolin.h"

#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "core/batchfiles.h"
#include "core/config.h"
#include "core/dialogs.h"
#include "core/menutable.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "desk/clock.h"
#include "desk/errorsys.h"
#include "maint/help.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "platform/hostfile.h"
#include "run/firstrun.h"
#include "run/mainloop.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

// Arguments beginning "//" (here or in MENUSET) are options of the
// run-time environment, such as the "//E0 //BC" that MENU.BAT passes. This
// build has none to set, so they are accepted and left out of the
// program's own arguments.
std::vector<std::string> program_args(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const auto& a : args)
    if (a.rfind("//", 0) != 0) out.push_back(a);
  return out;
}

// The run-time behaviour for the whole run. The break key and the debugger
// have nothing to switch off on this platform, nor has console output a
// copy to a file; index keys are never unique here.
void set_runtime() {
  SET(Set::DELETED, true);
  SET(Set::EXACT, true);
  SET(Set::WRAP, true);
  SET(Set::ESCAPE, true);
  SET(Set::CONFIRM, false);
  SET(Set::BELL, false);
  SET(Set::SCOREBOARD, false);
}

}  // namespace

void register_hooks() {
  KeyAction help = [](const KeyCall&) { HELP(); };
  SETKEY(K_F1, help);
  SETKEY(K_CTRL_BS, help);  // 127, the mouse hot spot of "F1 for Help"
  // The button menus of the main screen wait through its clock.
  set_clock_wait(CLOCK);
  // Insert mode matters only during data entry, that is while the cursor
  // is visible.
  SETKEY(K_INS, [](const KeyCall&) {
    if (SETCURSOR() == SC_NONE) return;
    bool on = !SET(Set::INSERT);
    SET(Set::INSERT, on);
    SETCURSOR(on ? SC_INSERT : SC_NORMAL);
  });
}

namespace {

// However the run ends, the tables are closed (an index changed during the
// run is written) and the directory is free for the next run.
struct RunGuard {
  RunGuard() = default;
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  ~RunGuard() {
    try {
      DBCLOSEALL();
    } catch (...) {
      // Ending anyway: an index that could not be written is rebuilt later.
    }
    DIR_UNLOCK();
  }
};

void run(const std::vector<std::string>& argv) {
  RunGuard guard;
  std::vector<std::string> args = program_args(argv);

  set_runtime();
  reset_shared();
  if (!args.empty()) G.CMD_LINE1 = args[0];
  G.VD = ADAPTER() != 0;
  default_colours();  // the title bar's; the configuration sets the rest
  READCFG();
  SETCURSOR(SC_NONE);
  CLEAR_TYPEAHEAD();
  register_hooks();
  G.MOUSE = MS_ON();

  if (!DOSVER()) {
    BOXER(std::vector<std::string>{"Braxolin requires DOS version 3.3 or higher!", " ",
                                   "Please update your DOS version, this program",
                                   "will not work using the current system!"},
          "", "", false);
    CLEAR_TYPEAHEAD();
    INKEY(0);
    ALL_QUIT();
  }

  // A second run in the same directory would rewrite the batch files and
  // the tables under the first one's feet: it stops before writing anything.
  if (!DIR_LOCK()) {
    BOXER(std::vector<std::string>{"Braxolin is already running in this directory!", " ",
                                   "Press any key ..."});
    ERRORLEVEL(1);
    ALL_QUIT();
  }

  // What killed runs left half-named, here or in a copy's destination.
  sweep_noted_temporaries();
  START_BX_RUN();

  if (!G.CMD_LINE1 || UPPER(*G.CMD_LINE1) != "START") {
    QOUT("Type MENU to execute Braxolin!");
    WRITEMEN();
    MS_OFF();
    return;
  }

  bool fresh = args.size() < 2;
  if (fresh) FERASE(MENU_INDEX);
  G.CMD_LINE2 = fresh ? std::string(MAIN_MENU) : UPPER(STRTRAN(args[1], "^", " "));
  double button = args.size() < 3 ? 1 : VAL(args[2]);
  // A number no menu has buttons for would not fit an int: it starts on 1.
  G.CMD_LINE3 = std::fabs(button) < 1e6 ? static_cast<int>(button) : 1;
  if (G.CMD_LINE3 == 0) G.CMD_LINE3 = 1;

  if (!FILE(MENU_TABLE)) {
    MENU_MAKE();
    FIRST_RUN();
  }

  if (!MENU_OPEN()) {
    BOXER("  BRAXOLIN.DEF is in use by another program!  ");
    ERRORLEVEL(1);
    ALL_QUIT();
  }

  G.CHOICE = G.CMD_LINE3;
  MAIN_LOOP();
}

}  // namespace

void BRAXOLIN(const std::vector<std::string>& argv) {
  Proc p("BRAXOLIN");
  // The system's error handler, unless the host program installed its own.
  if (ErrorHandler own = ERRORBLOCK(nullptr))
    ERRORBLOCK(own);
  else
    ERRORSYS();
  // A failure of the host library (a fault of the program, memory or the
  // system) ends the run like any run-time error: alert, log, exit code 1.
  try {
    run(argv);
  } catch (const std::logic_error& e) {
    host_error(1, e.what());
  } catch (const std::system_error& e) {
    host_error(1, e.what());
  } catch (const std::bad_alloc&) {
    host_error(1, "Out of memory");
  } catch (const std::bad_optional_access& e) {
    host_error(1, e.what());
  } catch (const std::bad_variant_access& e) {
    host_error(1, e.what());
  } catch (const std::bad_function_call& e) {
    host_error(1, e.what());
  }
}

}  // namespace bx
