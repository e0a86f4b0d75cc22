#include "runtime/dbf_codepage.h"

#include <array>
#include <unordered_map>

#include "platform/cp437.h"

namespace bx::dbf {
namespace {

using High = std::array<char32_t, 128>;  // code points of bytes 0x80 to 0xFF

constexpr High kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Windows 1252: 0x80 to 0x9F as below (five bytes unassigned), the rest
// as in Latin-1.
constexpr High kCp1252 = [] {
  High h{};
  constexpr char32_t low[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
  };
  for (int i = 0; i < 32; ++i) h[i] = low[i];
  for (int i = 32; i < 128; ++i) h[i] = static_cast<char32_t>(0x80 + i);
  return h;
}();

// One direction of a conversion: a byte table over the high half.
using Map = std::array<char, 128>;

Map build(const High& from, const High& to) {
  std::unordered_map<char32_t, char> back;
  for (int i = 0; i < 128; ++i)
    if (to[i]) back.emplace(to[i], static_cast<char>(0x80 + i));
  Map m;
  for (int i = 0; i < 128; ++i) {
    auto it = from[i] ? back.find(from[i]) : back.end();
    m[i] = it == back.end() ? '?' : it->second;
  }
  return m;
}

const High& cp437() {
  static const High h = [] {
    High out{};
    for (int i = 0; i < 128; ++i) out[i] = cp437_to_unicode(static_cast<uint8_t>(0x80 + i));
    return out;
  }();
  return h;
}

std::string convert(std::string_view text, const Map& m) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) >= 0x80) c = m[static_cast<unsigned char>(c) - 0x80];
  return out;
}

const Map& reading(int cp) {
  static const Map m850 = build(kCp850, cp437());
  static const Map m1252 = build(kCp1252, cp437());
  return cp == 850 ? m850 : m1252;
}

const Map& writing(int cp) {
  static const Map m850 = build(cp437(), kCp850);
  static const Map m1252 = build(cp437(), kCp1252);
  return cp == 850 ? m850 : m1252;
}

}  // namespace

int code_page_of(uint8_t driver) {
  switch (driver) {
    case 0x02:
    case 0x0A:
    case 0x0E:
    case 0x10:
    case 0x12:
    case 0x14:
    case 0x16:
    case 0x1A:
    case 0x1D:
    case 0x25:
    case 0x37:
      return 850;
    case 0x03:
    case 0x57:
    case 0x58:
    case 0x59:
      return 1252;
    default:
      return 437;
  }
}

std::string to_cp437(std::string_view text, int cp) {
  if (cp == 437) return std::string(text);
  return convert(text, reading(cp));
}

std::string from_cp437(std::string_view text, int cp) {
  if (cp == 437) return std::string(text);
  return convert(text, writing(cp));
}

}  // namespace bx::dbf
