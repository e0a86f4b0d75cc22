#pragma once
// What the terminal description (terminfo) says about a terminal type.
// Kept apart because <term.h> defines macros named after every capability.
#include <string>
#include <string_view>

namespace bx {

// Capability strings come without their padding ("$<5>"): the delays were
// for hardware terminals at low speeds, and a pseudo-terminal or a console
// needs none. A capability the terminal lacks is empty.
struct TermInfo {
  bool known = false;  // a description of that name exists
  int colours = 0;
  int size_rows = 0;  // the size the description gives, for a terminal that tells none
  int size_cols = 0;
  bool mouse_key = false;  // has a key sequence for mouse reports
  // Leaving full-screen mode: attributes off, normal cursor, main screen.
  std::string leave_fullscreen;
  // Clearing the screen, cursor to the top left.
  std::string erase_all;

  // Entering and leaving full-screen mode (the alternate screen), and the
  // modes put right on entering: scroll region, insert mode, keypad.
  std::string enter_ca, exit_ca, scroll_region, insert_off, keypad_off;
  // Cursor: hidden, normal, very visible; moves (parameterised: cup row and
  // column from 0, cuf columns, hpa column from 0) and one column left.
  std::string hide_cursor, normal_cursor, visible_cursor;
  std::string move_cursor, move_right, cursor_left1, move_column;
  // Erasing: to the end of the line, n characters (parameterised).
  std::string erase_eol, erase_count;
  // Attributes: all off, each on, colours (parameterised by number).
  std::string attrs_off, bold, dim, reverse, blink, set_fg, set_bg;
  bool back_colour_erase = false;  // erased cells take the current background
  bool auto_margins = false;       // writing the last column wraps
  bool newline_glitch = false;     // ... only at the next character (xterm's "xenl")
};

// Reads the description of a terminal type into strings; terminfo's own
// current description (if another part of the process set one) stays.
TermInfo read_terminfo(const std::string& term, int fd);

// Terminals that speak xterm's mouse reports and cursor shapes.
bool xterm_like(std::string_view term);

// A parameterised capability filled in (tiparm).
std::string fill_cap(const std::string& cap, int p1, int p2 = 0);

}  // namespace bx
