#pragma once
// How a text-mode attribute byte looks on a terminal: its colours, or
// video attributes on a terminal without colours.
#include <cstdint>

namespace bx {

enum class ColourDepth {
  kMono,   // no colours (or NO_COLOR): reverse, bold and dim only
  kEight,  // bright foregrounds as bold, bright backgrounds as blink
  kSixteen,
};

struct TtyStyle {
  int fg = -1;  // terminal colour number (curses order), -1 in monochrome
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

}  // namespace bx
