#pragma once
// Inserting single keystrokes into the keyboard input.
#include <cstdint>
#include <optional>

namespace bx {

// A keystroke as the keyboard buffer holds it.
struct Keystroke {
  uint8_t scan = 0;
  uint8_t ch = 0;
  bool operator==(const Keystroke&) const = default;
};

// The keystroke of a key code, or nothing when the code has none.
std::optional<Keystroke> keystroke_for(int code);
// The key code that reading a keystroke gives.
int key_code_of(Keystroke ks);
// Translates the key code and appends the keystroke to the keyboard input;
// false when the code has no keystroke or the ring is full.
bool FT_PUTKEY(int code);
// Without an argument (or with one that is not a number): false.
bool FT_PUTKEY();

}  // namespace bx
