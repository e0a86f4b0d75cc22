#pragma once
// The DOS engine: runs a real-mode DOS program (.COM or MZ .EXE) inside the
// user's terminal, as DOS ran it: its console text as lines, its own screen
// drawn whole with its colours, its keys from the key decoder, its files
// on the mapped drives only, its standard input and output on the host
// files or pipes the command interpreter gives, its errorlevel back. What
// it cannot run (graphics, DOS extenders) it names instead.
#include <string>
#include <string_view>

#include "engine/program_file.h"
#include "platform/terminal.h"

namespace bx::engine {

struct DosRun {
  std::string host_path;  // the program file
  std::string name;       // the name it was called by, for messages
  // The command tail: the text after the name as typed (redirections
  // removed). CP437, or UTF-8 typed at a terminal, which becomes CP437.
  std::string tail;
  int in = 0;  // standard input and output (handles 0 and 1)
  int out = 1;
  int console_in = 0;  // the console: in or out equal to these are not redirected
  int console_out = 1;
  // Screen and keys of the caller's (tests); nullptr: the controlling
  // terminal, when console_out is one.
  Terminal* terminal = nullptr;
  // The caller's own terminal, suspended while the program runs (the menu
  // running a program while it stays loaded): a full screen is drawn on it,
  // as one process cannot hold two.
  Terminal* lent = nullptr;
};

struct DosResult {
  enum Kind {
    kEnded,    // status is the errorlevel
    kRefused,  // why: what the engine does not run; dosbox: DOSBox can
    kFailed,   // why: it could not be started (a damaged file, no memory)
  } kind = kEnded;
  int status = 0;
  std::string why;
  bool dosbox = false;
  // kEnded with a failing status: what the program asked for and did not
  // get ("expanded memory (EMS)"), empty if nothing.
  std::string wanted;
  // kEnded: Ctrl-C or Ctrl-Break ended it (a batch file then asks whether
  // to go on, as COMMAND did).
  bool by_break = false;
};

// Runs the program and waits for it. A signal that ended the run ends this
// process too, once the terminal is given back.
DosResult run_dos_program(const DosRun& run);

}  // namespace bx::engine
