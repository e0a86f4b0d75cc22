#include "runtime/color.h"

#include "runtime/rt_state.h"

namespace bx {
namespace {

// One half of a pair ("GR+", "B*", "15").
void parse_half(std::string_view s, int& color, bool& bright, bool& blink, bool& inverse) {
  color = 0;
  bool numeric = false;
  int num = 0;
  for (char ch : s) {
    switch (ch) {
      case 'B':
      case 'b':
        color |= 1;
        break;
      case 'G':
      case 'g':
        color |= 2;
        break;
      case 'R':
      case 'r':
        color |= 4;
        break;
      case 'W':
      case 'w':
        color |= 7;
        break;
      case 'N':
      case 'n':
        break;
      case '+':
        bright = true;
        break;
      case '*':
        blink = true;
        break;
      case 'I':
      case 'i':
        inverse = true;
        break;
      default:
        if (ch >= '0' && ch <= '9') {
          numeric = true;
          num = num * 10 + (ch - '0');
        }
        break;
    }
  }
  if (numeric) {
    if (num >= 8) bright = true;
    color = num & 7;
  }
}

}  // namespace

uint8_t color_pair_attr(std::string_view pair) {
  auto slash = pair.find('/');
  std::string_view fg = pair.substr(0, slash);
  std::string_view bg =
      slash == std::string_view::npos ? std::string_view{} : pair.substr(slash + 1);
  int f = 0, b = 0;
  bool fbright = false, fblink = false, finv = false;
  bool bbright = false, bblink = false, binv = false;
  parse_half(fg, f, fbright, fblink, finv);
  parse_half(bg, b, bbright, bblink, binv);
  if (finv || binv) {
    f = 0;
    b = 7;
  }
  if (fbright) f |= 8;
  if (fblink || bblink || bbright) b |= 8;
  return static_cast<uint8_t>((b << 4) | f);
}

ColorSpec ColorSpec::parse(std::string_view text) {
  ColorSpec parsed;
  parsed.text = std::string(text);
  parsed.given = 0;
  size_t start = 0;
  int idx = 0;
  while (idx < 5) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    bool blank = part.find_first_not_of(' ') == std::string_view::npos;
    if (!blank) parsed.slot[idx] = color_pair_attr(part);
    if (!blank || comma != std::string_view::npos) parsed.given = idx + 1;
    ++idx;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parsed;
}

std::string SETCOLOR(std::string_view text) {
  auto& rs = rt_state();
  std::string old = rs.colors.text;
  ColorSpec next = ColorSpec::parse(text);
  // Pairs left out keep their former value, as the screen services did.
  for (int i = next.given; i < 5; ++i) next.slot[i] = rs.colors.slot[i];
  if (next.given < rs.colors.given) next.given = rs.colors.given;
  rs.colors = next;
  return old;
}

std::string SETCOLOR() {
  return rt_state().colors.text;
}

const ColorSpec& current_colors() {
  return rt_state().colors;
}

uint8_t attr_or_standard(std::string_view color) {
  if (color.empty()) return rt_state().colors.standard();
  return ColorSpec::parse(color).standard();
}

}  // namespace bx
