#include "platform/tty_style.h"

namespace bx {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown,
// grey) in the terminal's (black, red, green, yellow, blue, magenta, cyan,
// white).
constexpr int kTermColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rough brightness of the 16 PC colours, for choosing video attributes.
constexpr int kLuminance[16] = {0, 1, 3, 4, 2, 2, 3, 5, 2, 4, 6, 7, 5, 5, 7, 8};
constexpr int kLightBackground = 4;

}  // namespace

TtyStyle tty_style(uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool bright_bg = (attr & 0x80) != 0;
  TtyStyle s;
  switch (depth) {
    case ColourDepth::kSixteen:
      s.fg = kTermColour[fg & 7] + (fg & 8);
      s.bg = kTermColour[bg] + (bright_bg ? 8 : 0);
      return s;
    case ColourDepth::kEight:
      // Bold is how eight-colour terminals show bright text (bold black is
      // their dark grey); blink is how the PC and the Linux console show a
      // bright background.
      s.fg = kTermColour[fg & 7];
      s.bg = kTermColour[bg];
      s.bold = (fg & 8) != 0;
      s.blink = bright_bg;
      return s;
    case ColourDepth::kMono:
      break;
  }
  int full_bg = bg + (bright_bg ? 8 : 0);
  // Light boxes (black on grey) read as reverse video, and so does any text
  // darker than its background; bright text is bold, dark grey dim.
  s.hidden = fg == full_bg;
  s.reverse = !s.hidden &&
              (kLuminance[full_bg] >= kLightBackground || kLuminance[full_bg] > kLuminance[fg]);
  s.bold = fg > 8;
  s.dim = fg == 8 && !s.reverse;
  return s;
}

}  // namespace bx
