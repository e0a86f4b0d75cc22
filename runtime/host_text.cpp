#include "runtime/host_text.h"

#include <map>

#include "platform/cp437.h"

namespace bx {
namespace {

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

namespace {

// The UTF-8 bytes as text, written to dest, which may be the bytes' own
// room: every character gives one byte, never more than it takes, and is
// looked at before its byte is written. The length of the text.
size_t utf8_to_text(std::string_view bytes, HostText& out, char* dest) {
  // Control bytes that the file itself does not hold are free to stand in.
  std::array<bool, 32> used{};
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 32) used[static_cast<unsigned char>(c)] = true;
  std::vector<unsigned char> free;
  for (unsigned char b = 1; b < 32; ++b)
    if (free_stand_in(b) && !used[b]) free.push_back(b);
  std::map<std::string, unsigned char, std::less<>> given;
  size_t next_free = 0;
  size_t w = 0;
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    auto len = static_cast<size_t>(utf8_char(bytes, i, cp));
    std::string_view ch = bytes.substr(i, len);
    i += len;
    int b = cp < 0x80 ? static_cast<int>(cp) : unicode_to_cp437(cp);
    // Only CP437's own characters from 0x80 up; its glyphs of the control
    // bytes would come back as control bytes.
    if (cp < 0x80 || b >= 0x80) {
      dest[w++] = static_cast<char>(b);
    } else if (auto it = given.find(ch); it != given.end()) {
      dest[w++] = static_cast<char>(it->second);
    } else if (next_free + 1 < free.size()) {
      unsigned char s = free[next_free++];
      given.emplace(std::string(ch), s);
      out.stands_for[s] = ch;
      dest[w++] = static_cast<char>(s);
    } else if (!free.empty()) {
      // Out of stand-ins: the last free one is shared, taken in order.
      out.shared = free.back();
      out.shared_chars.emplace_back(ch);
      dest[w++] = static_cast<char>(out.shared);
    } else {
      dest[w++] = '?';
    }
  }
  return w;
}

}  // namespace

HostText text_from_host(std::string_view bytes, bool new_file) {
  HostText out;
  out.utf8 = new_file || is_utf8_text(bytes);
  if (!out.utf8) {
    out.text = bytes;
    return out;
  }
  out.text.resize(bytes.size());
  out.text.resize(utf8_to_text(bytes, out, out.text.data()));
  return out;
}

HostText take_text_from_host(std::string&& bytes, bool new_file) {
  HostText out;
  out.utf8 = new_file || is_utf8_text(bytes);
  out.text = std::move(bytes);
  if (out.utf8) out.text.resize(utf8_to_text(out.text, out, out.text.data()));
  return out;
}

std::string text_to_host(const HostText& host, std::string_view text) {
  return std::string(HostEncoder(host).add(text));
}

std::string_view HostEncoder::add(std::string_view text) {
  if (!host_.utf8) return text;
  out_.clear();
  out_.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (host_.shared != 0 && c == host_.shared) {
      if (next_shared_ < host_.shared_chars.size()) out_ += host_.shared_chars[next_shared_++];
    } else if (c < 32 && !host_.stands_for[c].empty()) {
      out_ += host_.stands_for[c];
    } else if (c < 0x80) {
      out_ += ch;
    } else {
      out_ += cp437_utf8(c);
    }
  }
  return out_;
}

}  // namespace bx
