#include "engine/fcb.h"

#include "dos/drives.h"
#include "engine/dos_names.h"

namespace bx::engine {
namespace {

bool is_terminator(unsigned char c) {
  static constexpr std::string_view kStop = ":.\"/\\[]|<>+=;, \t";
  return c < 0x20 || kStop.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

int parse_fcb_name(Memory& mem, std::string_view t, uint32_t fcb, uint8_t flags, size_t* used) {
  size_t i = 0;
  auto at = [&](size_t k) { return k < t.size() ? static_cast<unsigned char>(t[k]) : 0; };
  auto skip_blanks = [&] {
    while (at(i) == ' ' || at(i) == '\t') ++i;
  };
  if (flags & 1) {
    skip_blanks();
    if (at(i) != 0 &&
        std::string_view(":.;,=+").find(static_cast<char>(at(i))) != std::string_view::npos)
      ++i;
    skip_blanks();
  }
  int result = 0;
  unsigned char d = at(i);
  if (at(i + 1) == ':' && ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'))) {
    char letter = dos_upper(static_cast<char>(d));
    mem.poke8(fcb, static_cast<uint8_t>(letter - 'A' + 1));
    if (!dos::drive_mapped(letter)) result = 0xFF;
    i += 2;
  } else if (!(flags & 2)) {
    mem.poke8(fcb, 0);
  }
  auto field = [&](uint32_t where, size_t width, bool keep) {
    bool any = false;
    size_t k = 0;
    while (at(i) != 0 && !is_terminator(at(i))) {
      unsigned char c = at(i++);
      any = true;
      if (c == '*') {
        for (; k < width; ++k) mem.poke8(where + k, '?');
        result = result == 0xFF ? 0xFF : 1;
        continue;
      }
      if (k < width) {
        if (c == '?' && result != 0xFF) result = 1;
        mem.poke8(where + k++, static_cast<uint8_t>(dos_upper(static_cast<char>(c))));
      }
    }
    if (!any && keep) return;
    for (; k < width; ++k) mem.poke8(where + k, ' ');
  };
  field(fcb + 1, 8, (flags & 4) != 0);
  if (at(i) == '.') {
    ++i;
    field(fcb + 9, 3, (flags & 8) != 0);
  } else if (!(flags & 8)) {
    for (uint32_t k = 0; k < 3; ++k) mem.poke8(fcb + 9 + k, ' ');
  }
  *used = i;
  return result;
}

}  // namespace bx::engine
