#pragma once
// What the user sees of a DOS program: console text as lines on the
// terminal, as the program writes them, until the program addresses the
// screen itself (the text buffer, the cursor, colours, scrolling); from
// then on the 80 x 25 screen is drawn whole, with its colours, as the
// menu's own screen is. Lines written stay on the terminal after the
// program; so does the screen the program leaves, printed as lines when
// the full screen is given back, as it stayed on a DOS machine's screen.
//
// On the controlling terminal the view reads keys raw and draws through the
// terminal backend; with no terminal (a run under a pipe or a service) it
// writes console text byte for byte and has no keyboard. Tests hand it a
// terminal of their own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace bx::engine {

class TtyKeys;

class ConsoleView {
 public:
  // console_out: the console's output (a terminal gets UTF-8, anything else
  // CP437 byte for byte). terminal: a terminal of the caller's for the
  // screen and the keys; nullptr for the controlling terminal when
  // console_out is one. lent: the caller's own terminal, handed over (and
  // suspended) while the program runs: the full screen is drawn on it
  // rather than on a second one of this process.
  ConsoleView(int console_out, Terminal* terminal, Terminal* lent = nullptr);
  ~ConsoleView();
  ConsoleView(const ConsoleView&) = delete;
  ConsoleView& operator=(const ConsoleView&) = delete;

  // Console text (CP437; BEL, BS, CR and LF act) in line mode.
  void text(std::string_view cp437);
  void flush();

  bool has_keyboard() const;
  bool full_screen() const { return full_; }
  // The program has addressed the screen for the first time: the rows up
  // to the cursor are those the console lines showed.
  void note_lines_shown(const CellGrid& cells, const CursorState& cursor);
  // Takes the screen over (lines shown so far are in cells already).
  void enter_full_screen(const CellGrid& cells, const CursorState& cursor);
  // Shows the screen in full-screen mode (only what changed is drawn).
  void show(const CellGrid& cells, const CursorState& cursor);

  struct Key {
    enum Kind {
      kNone,     // nothing within the time
      kKey,      // pc: BIOS code; key: runtime code
      kEnd,      // a signal or a lost terminal: end with status
      kNoInput,  // there is no keyboard at all
    } kind = kNone;
    int pc = 0;
    int key = 0;
    int status = 0;
  };
  // The next key within timeout_ms (0: what has arrived; -1: no limit).
  Key key(int timeout_ms);
  // Local time of the machine's clock, in ms since 1970 local.
  int64_t local_ms();

  // Hands the terminal to a host program and takes it back.
  void suspend();
  void resume();

  // The program has ended: the full screen is given back and the screen it
  // left printed as lines (rows the console lines showed already are not
  // repeated). addressed: the program drew on the screen itself.
  void finish(const CellGrid& cells, const CursorState& cursor, bool addressed);

 private:
  void write_out(std::string_view bytes);

  int out_;
  bool out_tty_;
  Terminal* given_;
  Terminal* lent_;
  int tty_fd_ = -1;
  std::unique_ptr<TtyKeys> keys_;
  std::unique_ptr<Terminal> own_;
  Terminal* screen_ = nullptr;  // the terminal the full screen is on
  bool full_ = false;
  bool full_failed_ = false;  // the terminal cannot show a full screen
  bool suspended_ = false;
  std::string pending_;
  std::vector<std::string> shown_rows_;  // rows on the terminal at the switch
};

}  // namespace bx::engine
