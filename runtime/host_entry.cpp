#include "runtime/host_entry.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "runtime/keyboard.h"
#include "runtime/rt_part.h"

namespace bx {
namespace {

struct Active {
  HostEntry* entry = nullptr;
};

// Control bytes that nothing in a field means otherwise: not NUL, and not
// tab, line feed and carriage return, which a name could hold.
bool free_byte(unsigned char b) {
  return b != 0 && b != '\t' && b != '\n' && b != '\r' && b < 0x20;
}

}  // namespace

HostEntry::HostEntry() : outer_(rt_part<Active>().entry) {
  rt_part<Active>().entry = this;
}

HostEntry::~HostEntry() {
  rt_part<Active>().entry = outer_;
}

char HostEntry::stand_in(std::string_view ch) {
  for (unsigned char b = 1; b < 0x20; ++b)
    if (free_byte(b) && chars_[b] == ch) return static_cast<char>(b);
  for (unsigned char b = 1; b < 0x20; ++b) {
    if (!free_byte(b) || !chars_[b].empty()) continue;
    chars_[b] = ch;
    return static_cast<char>(b);
  }
  return 0;
}

std::string HostEntry::shown(std::string_view host) {
  std::string out;
  for (size_t i = 0; i < host.size();) {
    char32_t cp = 0;
    int len = utf8_char(host, i, cp);
    std::string_view ch = host.substr(i, len > 0 ? static_cast<size_t>(len) : 1);
    i += ch.size();
    int c = len <= 0 ? -1 : cp < 0x80 ? static_cast<int>(cp) : unicode_to_cp437(cp);
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
    } else if (char b = stand_in(ch)) {
      out += b;
    } else {
      out += '?';  // out of stand-ins; the text as a whole still comes back
    }
  }
  shown_.emplace(out, std::string(host));
  return out;
}

std::string HostEntry::host(std::string_view field) const {
  if (auto it = shown_.find(field); it != shown_.end()) return it->second;
  std::string out;
  for (unsigned char c : field) {
    if (c < 0x20 && !chars_[c].empty())
      out += chars_[c];
    else
      out += cp437_utf8(c);
  }
  return out;
}

char typed_stand_in(char32_t cp) {
  HostEntry* entry = rt_part<Active>().entry;
  return entry ? entry->stand_in(unicode_utf8(cp)) : 0;
}

void type_host_text(std::string_view host) {
  if (rt_part<Active>().entry == nullptr || !is_utf8(host)) {
    CMD_KEYBOARD(host);
    return;
  }
  std::vector<int> keys;
  for (size_t i = 0; i < host.size();) {
    char32_t cp = 0;
    i += static_cast<size_t>(utf8_char(host, i, cp));
    // A control character has no key: its stand-in comes through the entry.
    int key = key_for_char(cp);
    if (key == 0) key = char_key(cp);
    keys.push_back(key);
  }
  KEYBOARD_KEYS(keys);
}

}  // namespace bx
