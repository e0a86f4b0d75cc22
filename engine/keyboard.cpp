#include "engine/keyboard.h"

#include "engine/bios_data.h"

namespace bx::engine {

void Keyboard::reset() {
  mem_.poke16(bda::kKeyBufStart, 0x1E);
  mem_.poke16(bda::kKeyBufEnd, 0x3E);
  clear();
}

void Keyboard::clear() {
  mem_.poke16(bda::kKeyHead, start());
  mem_.poke16(bda::kKeyTail, start());
}

// A program may have moved the bounds; nonsense bounds fall back to the
// standard buffer.
uint16_t Keyboard::start() const {
  uint16_t s = mem_.read16(bda::kKeyBufStart), e = mem_.read16(bda::kKeyBufEnd);
  return s >= 0x1E && s < e && e <= 0x100 ? s : 0x1E;
}

uint16_t Keyboard::end() const {
  uint16_t s = mem_.read16(bda::kKeyBufStart), e = mem_.read16(bda::kKeyBufEnd);
  return s >= 0x1E && s < e && e <= 0x100 ? e : 0x3E;
}

uint16_t Keyboard::next(uint16_t at) const {
  at = static_cast<uint16_t>(at + 2);
  return at >= end() ? start() : at;
}

bool Keyboard::push(uint16_t code) {
  uint16_t tail = mem_.read16(bda::kKeyTail);
  if (tail < start() || tail >= end()) tail = start();
  uint16_t after = next(tail);
  if (after == mem_.read16(bda::kKeyHead)) return false;
  mem_.poke16(bda::kBase + tail, code);
  mem_.poke16(bda::kKeyTail, after);
  return true;
}

std::optional<uint16_t> Keyboard::peek() const {
  uint16_t head = mem_.read16(bda::kKeyHead);
  if (head == mem_.read16(bda::kKeyTail)) return std::nullopt;
  if (head < start() || head >= end()) return std::nullopt;
  return mem_.read16(bda::kBase + head);
}

bool Keyboard::contains(uint16_t code) const {
  uint16_t at = mem_.read16(bda::kKeyHead), tail = mem_.read16(bda::kKeyTail);
  for (int i = 0; i < 32 && at != tail && at >= start() && at < end(); ++i, at = next(at))
    if (mem_.read16(bda::kBase + at) == code) return true;
  return false;
}

std::optional<uint16_t> Keyboard::pop() {
  auto code = peek();
  if (code) mem_.poke16(bda::kKeyHead, next(mem_.read16(bda::kKeyHead)));
  return code;
}

}  // namespace bx::engine
