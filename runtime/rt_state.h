#pragma once
// The state behind the runtime services: one instance per process, replaced
// whole by rt_install() (a test installs a fresh headless terminal and gets a
// fresh runtime with it). Who includes this header: the runtime's services;
// native/ for the terminal (rt_terminal); core/'s button menus and dialogs
// for the runtime switches; tests and benchmarks. Screens and the program
// never do: they use the service headers.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/key_action.h"

namespace bx {

// The switches of the runtime that the start-up sets for the whole run.
struct RuntimeSets {
  bool deleted = false;  // rows marked deleted are hidden
  bool exact = false;    // exact string comparison
  bool wrap = false;     // menus wrap from the last item to the first
  bool escape = true;    // Esc ends data entry
  bool confirm = false;  // a full field needs Enter (false: moves on by itself)
  bool bell = false;
  bool scoreboard = false;
  bool insert = false;  // insert mode of data entry
};

struct ProcFrame {
  std::string name;
  int line = 0;
};

struct RtState {
  std::unique_ptr<Terminal> term;
  bool started = false;  // a frame has been shown on the terminal

  CellGrid cells{};
  CursorState cursor{};
  ColorSpec colors = ColorSpec::parse("W/N,N/W,N,N,N/W");
  int disp_depth = 0;

  // Type-ahead text of any length (CMD_KEYBOARD), read before the ring.
  std::deque<int> typeahead;
  // The keystroke ring that single inserted keys and mouse presses append
  // to; it holds 15 keys and drops a key when full.
  std::array<int, 16> ring{};
  int ring_head = 0;
  int ring_tail = 0;
  int lastkey = 0;
  std::map<int, KeyAction> setkeys;
  std::function<void(int row, int col)> mouse_routine;

  RuntimeSets sets;
  ErrorHandler error_handler;
  bool neterr = false;
  int errorlevel = 0;
  std::vector<ProcFrame> procs;
  bool last_break = false;  // the last key taken was Ctrl-C (given out as Esc)
  int64_t shown_ms = 0;     // the terminal's clock when the cells were last shown

  // The services' own state (runtime/rt_part.h), by slot number. Last, so
  // that it goes first and a service ending its state still finds the rest.
  std::vector<std::shared_ptr<void>> parts;
};

RtState& rt_state();

// Installs a terminal and starts a fresh runtime state on it; the state
// before ends.
void rt_install(std::unique_ptr<Terminal> term);
// Puts state in place of the installed one and hands back the one before,
// so that a test can give it back when it ends.
std::unique_ptr<RtState> rt_swap(std::unique_ptr<RtState> state);
// The installed terminal, or nullptr.
Terminal* rt_terminal();

}  // namespace bx
