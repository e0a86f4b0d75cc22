#include "engine/memory.h"

namespace bx::engine {

std::string Memory::read_block(uint32_t a, size_t n) const {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(read8(a + static_cast<uint32_t>(i)));
  return out;
}

void Memory::write_block(uint32_t a, std::string_view data) {
  for (size_t i = 0; i < data.size(); ++i)
    poke8(a + static_cast<uint32_t>(i), static_cast<uint8_t>(data[i]));
}

void Memory::fill(uint32_t a, size_t n, uint8_t v) {
  for (size_t i = 0; i < n; ++i) poke8(a + static_cast<uint32_t>(i), v);
}

std::string Memory::read_asciz(uint32_t a, size_t max) const {
  std::string out;
  for (size_t i = 0; i < max; ++i) {
    uint8_t c = read8(a + static_cast<uint32_t>(i));
    if (c == 0) break;
    out += static_cast<char>(c);
  }
  return out;
}

std::string Memory::read_dollar(uint32_t a, size_t max) const {
  std::string out;
  for (size_t i = 0; i < max; ++i) {
    uint8_t c = read8(a + static_cast<uint32_t>(i));
    if (c == '$') break;
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace bx::engine
