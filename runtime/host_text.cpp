#include "runtime/host_text.h"

#include <map>

#include "platform/cp437.h"

namespace bx {
namespace {

// The length of the strict UTF-8 character at i (no overlong forms, no
// surrogates, nothing above U+10FFFF) and its code point; 0 when the bytes
// there are not one, -1 when they are the start of one cut off by the end.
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

bool free_stand_in(unsigned char b) {
  return b != 0 && b != '\t' && b != '\n' && b != '\r';
}

}  // namespace

bool is_utf8_text(std::string_view bytes, bool cut_end) {
  bool non_ascii = false;
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    int len = utf8_char(bytes, i, cp);
    if (len < 0 && cut_end) break;
    if (len <= 0) return false;
    non_ascii = non_ascii || len > 1;
    i += static_cast<size_t>(len);
  }
  return non_ascii;
}

HostText text_from_host(std::string_view bytes, bool new_file) {
  HostText out;
  out.utf8 = new_file || is_utf8_text(bytes);
  if (!out.utf8) {
    out.text = bytes;
    return out;
  }
  // Control bytes that the file itself does not hold are free to stand in.
  std::array<bool, 32> used{};
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 32) used[static_cast<unsigned char>(c)] = true;
  std::vector<unsigned char> free;
  for (unsigned char b = 1; b < 32; ++b)
    if (free_stand_in(b) && !used[b]) free.push_back(b);
  std::map<std::string, unsigned char, std::less<>> given;
  size_t next_free = 0;
  out.text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    auto len = static_cast<size_t>(utf8_char(bytes, i, cp));
    std::string_view ch = bytes.substr(i, len);
    i += len;
    int b = cp < 0x80 ? static_cast<int>(cp) : unicode_to_cp437(cp);
    // Only CP437's own characters from 0x80 up; its glyphs of the control
    // bytes would come back as control bytes.
    if (cp < 0x80 || b >= 0x80) {
      out.text += static_cast<char>(b);
    } else if (auto it = given.find(ch); it != given.end()) {
      out.text += static_cast<char>(it->second);
    } else if (next_free + 1 < free.size()) {
      unsigned char s = free[next_free++];
      given.emplace(std::string(ch), s);
      out.stands_for[s] = ch;
      out.text += static_cast<char>(s);
    } else if (!free.empty()) {
      // Out of stand-ins: the last free one is shared, taken in order.
      out.shared = free.back();
      out.shared_chars.emplace_back(ch);
      out.text += static_cast<char>(out.shared);
    } else {
      out.text += '?';
    }
  }
  return out;
}

std::string text_to_host(const HostText& host, std::string_view text) {
  if (!host.utf8) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  size_t next_shared = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (host.shared != 0 && c == host.shared) {
      if (next_shared < host.shared_chars.size()) out += host.shared_chars[next_shared++];
    } else if (c < 32 && !host.stands_for[c].empty()) {
      out += host.stands_for[c];
    } else if (c < 0x80) {
      out += ch;
    } else {
      out += cp437_utf8(c);
    }
  }
  return out;
}

}  // namespace bx
