#include "platform/tty_style.h"

#include <array>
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

constexpr int distance(int a, int b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    int x = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
    d += x * x;
  }
  return d;
}

constexpr int palette_rgb(int index) {
  if (index >= 232) {
    int v = 8 + 10 * (index - 232);
    return (v << 16) | (v << 8) | v;
  }
  constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  int i = index - 16;
  return (kLevel[i / 36] << 16) | (kLevel[(i / 6) % 6] << 8) | kLevel[i % 6];
}

constexpr int nearest(int rgb) {
  int best = 16;
  for (int i = 16; i < 256; ++i)
    if (distance(palette_rgb(i), rgb) < distance(palette_rgb(best), rgb)) best = i;
  return best;
}

// The 16 VGA colours' palette entries, worked out by the compiler: a start
// of the program does no colour search.
constexpr std::array<int, 16> kVga256 = [] {
  std::array<int, 16> t{};
  for (int n = 0; n < 16; ++n) t[n] = nearest(kVga[n]);
  return t;
}();
static_assert(kVga256[6] == 130 && kVga256[7] == 248, "brown and light grey");

}  // namespace

int vga_rgb(int n) {
  return kVga[n & 15];
}

int nearest_256(int rgb) {
  return nearest(rgb);
}

TtyStyle tty_style(uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool bright_bg = (attr & 0x80) != 0;
  TtyStyle s;
  switch (depth) {
    case ColourDepth::kPalette256:
      s.fg = kVga256[fg];
      s.bg = kVga256[bg + (bright_bg ? 8 : 0)];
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
