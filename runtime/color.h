#pragma once
// Colour strings of the screen services: "W+/B", "N+/BG, GR+/G" and so on.
// A pair is foreground "/" background; letters N B G BG R RB GR W (in any
// order, "GB" = "BG"), "+" bright foreground, "*" bright (blinking)
// background, "I" inverse, numbers 0-15 accepted too. A colour string holds
// up to five pairs: standard, enhanced, border, background, unselected.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bx {

// Attribute byte of one pair: background in the high nibble.
uint8_t color_pair_attr(std::string_view pair);

struct ColorSpec {
  std::string text;
  std::array<uint8_t, 5> slot{0x07, 0x70, 0x00, 0x00, 0x70};
  int given = 0;  // how many pairs the text named

  static ColorSpec parse(std::string_view text);
  uint8_t standard() const { return slot[0]; }
  uint8_t enhanced() const { return slot[1]; }
  // Entry fields that are not being edited.
  uint8_t unselected() const { return slot[4]; }
};

// The colour string of the screen services; returns the former one.
std::string SETCOLOR(std::string_view text);
std::string SETCOLOR();
const ColorSpec& current_colors();

// Attribute of the standard pair of a colour argument, or the current
// standard colour when the argument is empty.
uint8_t attr_or_standard(std::string_view color);

}  // namespace bx
