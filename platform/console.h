#pragma once
// The plain terminal, as a command interpreter sees it while no full screen
// is shown: the standard input and output that programs inherit, one raw
// key for PAUSE, and clearing for CLS. Tests replace the parts they watch.
#include <functional>
#include <string>
#include <string_view>

namespace bx {

struct Console {
  int in = 0;   // standard input of programs
  int out = 1;  // messages, ECHO, and the standard output of programs
  // One key, read raw (no line editing, no echo); -1 when there is none.
  std::function<int()> read_key;
  // Clears the screen on fd (a terminal only: a file or pipe gets nothing).
  std::function<void(int fd)> clear;
  // out is a terminal, which shows UTF-8: CP437 text written to it is
  // converted (files and pipes get the bytes as they are).
  bool utf8 = false;
  // The rows of the terminal at out, for paging (null: 25).
  std::function<int()> rows;
};

// The process's own console over fds 0 and 1 and the controlling terminal.
Console& plain_console();

// One key from the controlling terminal, raw; with none, one byte from fd.
int read_raw_key(int fd);
// Writes all of the text, retrying short writes; false when the fd fails.
bool write_all(int fd, std::string_view text);

// Text for a terminal that shows UTF-8: valid UTF-8 (plain ASCII included)
// as it is, anything else CP437 shown as UTF-8, with the control characters
// (line ends, tabs, escape sequences) left for the terminal to act on.
std::string console_utf8(std::string_view text);

// Sets the character type of the user's locale when it is UTF-8, else a
// UTF-8 one: a terminal is taken to show UTF-8. Only the character type is
// touched; number and date formats stay as they are.
void use_utf8_ctype();

}  // namespace bx
