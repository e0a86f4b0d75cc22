#pragma once
// What the terminal description (terminfo) says about a terminal type.
// Kept apart because <term.h> defines macros named after every capability.
#include <string>
#include <string_view>

namespace bx {

struct TermInfo {
  bool known = false;  // a description of that name exists
  int colours = 0;
  bool mouse_key = false;  // has a key sequence for mouse reports
  // Leaving full-screen mode: attributes off, normal cursor, main screen.
  std::string leave_fullscreen;
  // The cursor shown again.
  std::string show_cursor;
  // The cursor keys back to their normal codes (a full-screen program may
  // have switched them).
  std::string keypad_off;
  // Clearing the screen, cursor to the top left.
  std::string erase_all;
};

// Reads the description of a terminal type; a description in use by the
// program (its curses screen) stays the current one.
TermInfo read_terminfo(const std::string& term, int fd);

// Terminals that speak xterm's mouse reports and cursor shapes.
bool xterm_like(std::string_view term);

}  // namespace bx
