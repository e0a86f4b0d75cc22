#pragma once
// The BIOS keyboard buffer: sixteen words (scan code << 8 | character) in
// the BIOS data area, between the head and tail offsets that programs also
// read and change directly.
#include <cstdint>
#include <optional>

#include "engine/memory.h"

namespace bx::engine {

class Keyboard {
 public:
  explicit Keyboard(Memory& memory) : mem_(memory) {}

  // Empties the buffer and sets its bounds.
  void reset();
  // Adds a key; false when the buffer is full (the key is lost, as on a PC).
  bool push(uint16_t code);
  std::optional<uint16_t> peek() const;
  std::optional<uint16_t> pop();
  bool empty() const { return !peek(); }
  bool contains(uint16_t code) const;
  void clear();

 private:
  uint16_t start() const;
  uint16_t end() const;
  uint16_t next(uint16_t at) const;

  Memory& mem_;
};

}  // namespace bx::engine
