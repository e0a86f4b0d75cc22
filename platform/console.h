#pragma once
// The plain terminal, as a command interpreter sees it while no full screen
// is shown: the standard input and output that programs inherit, one raw
// key for PAUSE, and clearing for CLS. Tests replace the parts they watch.
#include <functional>
#include <string_view>

namespace bx {

struct Console {
  int in = 0;   // standard input of programs
  int out = 1;  // messages, ECHO, and the standard output of programs
  // One key, read raw (no line editing, no echo); -1 when there is none.
  std::function<int()> read_key;
  // Clears the screen on fd (a terminal only: a file or pipe gets nothing).
  std::function<void(int fd)> clear;
};

// The process's own console over fds 0 and 1 and the controlling terminal.
Console& plain_console();

// One key from the controlling terminal, raw; with none, one byte from fd.
int read_raw_key(int fd);
// Writes all of the text, retrying short writes; false when the fd fails.
bool write_all(int fd, std::string_view text);

}  // namespace bx
