#include "native/decrypt.h"

namespace bx {

std::string DECRYPT(std::string_view packed) {
  if (packed.size() > 32767) packed = packed.substr(0, 32767);
  std::string out;
  out.reserve(packed.size() * 2);
  for (unsigned char b : packed) {
    if (b == 0x7F) {
      out += "\r\n";
    } else if (b >= 0x91 && b <= 0xCA) {
      out += ' ';
      out += static_cast<char>(b - 0x50);
    } else if (b == 0xCB) {
      out += "  ";
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::optional<std::string> pack_help_text(std::string_view plain) {
  std::string out;
  size_t i = 0;
  while (i < plain.size()) {
    unsigned char c = plain[i];
    if (c == 0x7F || (c >= 0x91 && c <= 0xCB)) return std::nullopt;
    if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') {
      out += static_cast<char>(0x7F);
      i += 2;
    } else if (c == ' ' && i + 1 < plain.size() && plain[i + 1] == ' ') {
      out += static_cast<char>(0xCB);
      i += 2;
    } else if (c == ' ' && i + 1 < plain.size() &&
               static_cast<unsigned char>(plain[i + 1]) >= 0x41 &&
               static_cast<unsigned char>(plain[i + 1]) <= 0x7A) {
      out += static_cast<char>(static_cast<unsigned char>(plain[i + 1]) + 0x50);
      i += 2;
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
  return out;
}

}  // namespace bx
