// Fuzz target: any configuration text, read for every key with a width
// taken from the input. A value is never longer than its width, never
// reaches past its line, and the same text with CR LF instead of LF line
// ends reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int width = data[0] % 140;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  bool has_cr = text.find('\r') != std::string::npos;
  std::string dos;
  for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const auto& k : bx::CFG_KEYS) {
    std::string v = bx::CFG_ED(text, k.key, width, k.colour);
    if (static_cast<int>(v.size()) > width) std::abort();
    if (v.find('\n') != std::string::npos) std::abort();
    if (!has_cr && bx::CFG_ED(dos, k.key, width, k.colour) != v) std::abort();
  }
  return 0;
}
