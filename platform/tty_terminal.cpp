#include "platform/tty_terminal.h"

#include <stdexcept>

namespace bx {

std::unique_ptr<Terminal> make_tty_terminal() {
  throw std::runtime_error("the terminal backend is not built yet");
}

}  // namespace bx
