#pragma once
// What the terminal description (terminfo) says about a terminal type.
// Kept apart because <term.h> defines macros named after every capability.
#include <string>

namespace bx {

struct TermInfo {
  bool known = false;  // a description of that name exists
  int colours = 0;
  bool mouse_key = false;  // has a key sequence for mouse reports
  // Leaving full-screen mode: attributes off, normal cursor, main screen.
  std::string leave_fullscreen;
  // Clearing the screen, cursor to the top left.
  std::string erase_all;
};

TermInfo read_terminfo(const std::string& term, int fd);

}  // namespace bx
