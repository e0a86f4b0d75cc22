#pragma once
// The real terminal (ncursesw).
#include <memory>

#include "platform/terminal.h"

namespace bx {

// A terminal over the process's controlling terminal. It takes the screen
// over only when the first frame is shown, so a run that only prints
// messages leaves the terminal alone.
std::unique_ptr<Terminal> make_tty_terminal();
// The same over an open terminal device (a pseudo-terminal in tests); the
// descriptor stays the caller's.
std::unique_ptr<Terminal> make_tty_terminal(int fd);

}  // namespace bx
