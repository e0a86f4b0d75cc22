#pragma once
// The bytes a terminal in raw mode sends, waited for and taken apart as the
// key decoder needs them: a key whose bytes arrive in pieces is waited on
// until they settle (input_delay_ms), and the wait ends early on a signal
// that ends the program or when the terminal goes away. The full screen
// and the DOS engine's console keys read the terminal through it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/keydecode.h"

namespace bx {

class TtyInput {
 public:
  explicit TtyInput(int fd = -1) : fd_(fd) {}
  void set_fd(int fd) { fd_ = fd; }

  // The next whole key or mouse report among the bytes read, taken out of
  // them; nothing while they are none or only the start of one.
  std::optional<DecodedInput> next();
  // 128 + the signal that asks the program to end, or 128 + SIGHUP when the
  // terminal has gone away; 0 otherwise.
  int ended() const;
  // One turn of a wait that ends at deadline (steady_ms(); -1: none): waits
  // until bytes come, the bytes held have waited their delay, a wake-up or
  // the deadline, and reads what came. False once the deadline has passed.
  bool wait_turn(int64_t deadline);
  // Reads what has come, without waiting.
  void read_now();

  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  // The bytes read but not taken (handed on to another reader).
  std::string take_all();

 private:
  int fd_;
  std::string bytes_;
  int64_t last_byte_ms_ = 0;
  bool hung_up_ = false;
};

}  // namespace bx
