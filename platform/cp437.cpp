#include "platform/cp437.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace bx {
namespace {

constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

const std::unordered_map<char32_t, uint8_t>& reverse_map() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, uint8_t>;
    for (int c = 255; c >= 1; --c) (*m)[cp437_to_unicode(static_cast<uint8_t>(c))] = c;
    return m;
  }();
  return *map;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t c) {
  if (c < 0x20) return kLow[c];
  if (c < 0x7F) return c;
  if (c == 0x7F) return 0x2302;
  return kHigh[c - 0x80];
}

int unicode_to_cp437(char32_t cp) {
  auto it = reverse_map().find(cp);
  return it == reverse_map().end() ? -1 : it->second;
}

std::string typed_host_name(std::string_view typed, std::string_view filled) {
  if (!filled.empty() && typed == utf8_to_cp437(filled)) return std::string(filled);
  return cp437_to_utf8(typed);
}

std::string unicode_utf8(char32_t cp) {
  std::string s;
  append_utf8(s, cp);
  return s;
}

std::string cp437_utf8(uint8_t c) {
  std::string s;
  append_utf8(s, cp437_to_unicode(c));
  return s;
}

std::string cp437_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char c : s) append_utf8(out, cp437_to_unicode(c));
  return out;
}

namespace {

// Walks UTF-8 text: each character's code point, or nothing for a byte
// that starts no valid sequence (one byte is then consumed).
template <typename Fn>
void each_code_point(std::string_view s, Fn fn) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c < 0x80) {
      fn(std::optional<char32_t>(c), s.substr(i, 1));
      ++i;
      continue;
    }
    size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len != 0 && i + len <= s.size();
    char32_t cp = c & (0x7F >> len);
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      fn(std::optional<char32_t>(), s.substr(i, 1));
      ++i;
      continue;
    }
    fn(std::optional<char32_t>(cp), s.substr(i, len));
    i += len;
  }
}

std::optional<uint8_t> cp437_of(char32_t cp) {
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  auto it = reverse_map().find(cp);
  if (it == reverse_map().end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string utf8_to_cp437(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  each_code_point(s, [&](std::optional<char32_t> cp, std::string_view) {
    std::optional<uint8_t> c = cp ? cp437_of(*cp) : std::nullopt;
    out += c ? static_cast<char>(*c) : '?';
  });
  return out;
}

std::optional<std::string> utf8_to_cp437_exact(std::string_view s, std::string* lacking) {
  std::string out;
  out.reserve(s.size());
  bool whole = true;
  each_code_point(s, [&](std::optional<char32_t> cp, std::string_view bytes) {
    std::optional<uint8_t> c = cp ? cp437_of(*cp) : std::nullopt;
    if (c) {
      out += static_cast<char>(*c);
      return;
    }
    whole = false;
    if (!lacking) return;
    if (!cp) {
      *lacking += "\\x";
      const char* hex = "0123456789ABCDEF";
      unsigned char b = bytes[0];
      *lacking += hex[b >> 4];
      *lacking += hex[b & 15];
    } else if (lacking->find(bytes) == std::string::npos) {
      *lacking += bytes;
    }
  });
  if (!whole) return std::nullopt;
  return out;
}

int utf8_char(std::string_view s, size_t i, char32_t& cp) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  int len = c >= 0xC2 && c <= 0xDF   ? 2
            : c >= 0xE0 && c <= 0xEF ? 3
            : c >= 0xF0 && c <= 0xF4 ? 4
                                     : 0;
  if (len == 0) return 0;
  cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    if (i + k >= s.size()) return -1;
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool is_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    int len = utf8_char(s, i, cp);
    if (len <= 0) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

std::string host_utf8(std::string_view s) {
  return is_utf8(s) ? std::string(s) : cp437_to_utf8(s);
}

}  // namespace bx
