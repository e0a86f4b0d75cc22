#include "platform/tty_style.h"

#include <initializer_list>

namespace bx {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown,
// grey) in the terminal's (black, red, green, yellow, blue, magenta, cyan,
// white).
constexpr int kTermColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rough brightness of the 16 PC colours, for choosing video attributes.
constexpr int kLuminance[16] = {0, 1, 3, 4, 2, 2, 3, 5, 2, 4, 6, 7, 5, 5, 7, 8};
constexpr int kLightBackground = 4;

constexpr int kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int distance(int a, int b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    int x = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
    d += x * x;
  }
  return d;
}

int palette_rgb(int index) {
  if (index >= 232) {
    int v = 8 + 10 * (index - 232);
    return (v << 16) | (v << 8) | v;
  }
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  int i = index - 16;
  return (kLevel[i / 36] << 16) | (kLevel[(i / 6) % 6] << 8) | kLevel[i % 6];
}

}  // namespace

int vga_rgb(int n) {
  return kVga[n & 15];
}

int nearest_256(int rgb) {
  int best = 16;
  for (int i = 16; i < 256; ++i)
    if (distance(palette_rgb(i), rgb) < distance(palette_rgb(best), rgb)) best = i;
  return best;
}

TtyStyle tty_style(uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool bright_bg = (attr & 0x80) != 0;
  TtyStyle s;
  switch (depth) {
    case ColourDepth::kPalette256:
      s.fg = nearest_256(vga_rgb(fg));
      s.bg = nearest_256(vga_rgb(bg + (bright_bg ? 8 : 0)));
      return s;
    case ColourDepth::kDirect:
      s.fg = vga_rgb(fg);
      s.bg = vga_rgb(bg + (bright_bg ? 8 : 0));
      return s;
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
