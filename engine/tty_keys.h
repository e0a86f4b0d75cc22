#pragma once
// Keys from the terminal while a DOS program writes console lines: the
// terminal in raw mode (no echo, no line editing, Ctrl-C a key) without
// taking the screen over, its bytes decoded by the key decoder. The modes
// go back when the object ends, and on any signal meanwhile.
#include <termios.h>

#include <optional>
#include <string>

#include "platform/keydecode.h"
#include "platform/tty_input.h"

namespace bx::engine {

class TtyKeys {
 public:
  // fd: the terminal, which stays the caller's.
  explicit TtyKeys(int fd);
  ~TtyKeys();
  TtyKeys(const TtyKeys&) = delete;
  TtyKeys& operator=(const TtyKeys&) = delete;

  // Raw mode on (the first time keys are wanted) and off again.
  void raw();
  void restore();

  struct Event {
    enum Kind { kNone, kKey, kEnd } kind = kNone;
    int pc = 0;      // BIOS code of a key
    int key = 0;     // runtime code
    int status = 0;  // kEnd: 128 + the signal, or of SIGHUP for a lost terminal
  };
  // The next key within timeout_ms (0: only what has arrived; -1: no limit).
  Event next(int timeout_ms);
  // Bytes read but not decoded yet (handed on when the full screen takes
  // the terminal over).
  std::string take_pending();

 private:
  std::optional<Event> buffered();

  int fd_;
  bool raw_ = false;
  termios normal_{};
  TtyInput input_;
};

}  // namespace bx::engine
