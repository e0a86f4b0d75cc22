#pragma once
// How a text-mode attribute byte looks on a terminal: its colours, or
// video attributes on a terminal without colours.
#include <cstdint>

namespace bx {

enum class ColourDepth {
  kMono,   // no colours (or NO_COLOR): reverse, bold and dim only
  kEight,  // bright foregrounds as bold, bright backgrounds as blink
  kSixteen,
  kPalette256,  // the VGA colours as their nearest of the 256-colour palette
  kDirect,      // the VGA colours as 24-bit RGB values
};

struct TtyStyle {
  int fg = -1;  // terminal colour number (curses order, or RGB), -1 in monochrome
  int bg = -1;
  bool bold = false;
  bool dim = false;
  bool reverse = false;
  bool blink = false;
  bool hidden = false;  // text in its own background colour: show blanks
  bool operator==(const TtyStyle&) const = default;
};

// attr: foreground in the low nibble, background in bits 4-6, bit 7 a
// bright (blinking) background.
TtyStyle tty_style(uint8_t attr, ColourDepth depth);

// The VGA text-mode colour of PC colour n (0-15) as 0xRRGGBB: the DOS
// screen had brown (#AA5500), not a terminal's yellow.
int vga_rgb(int n);
// The index in the 256-colour palette (its 6 x 6 x 6 cube and grey ramp,
// which terminals rarely redefine) nearest to an RGB colour.
int nearest_256(int rgb);

}  // namespace bx
