#include "desk/tutorial.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kTop = 4;
constexpr int kBottom = 21;
constexpr int kLeft = 4;
constexpr int kRight = 73;

void draw_slide(int index, int count) {
  const Slide& s = TUTORIAL_SLIDES()[index];
  std::string box = G.POPBOXFORE + "/" + G.POPBOXBACK;
  std::string frame =
      CHR(213) + CHR(205) + CHR(184) + CHR(179) + CHR(190) + CHR(205) + CHR(212) + CHR(179) + " ";
  std::string keys = (G.VD ? "BG+/" : "W/") + G.BACKGROUND;
  DISPBEGIN();
  SHOW_HEAD("Tutorial");
  SHADOW(kTop + 1, kLeft + 2, kBottom + 1, kRight + 2, 8);
  DISPBOX(kTop, kLeft, kBottom, kRight, frame, box);
  std::string title = CHR(181) + " " + s.title + " " + CHR(198);
  DISPOUTAT(kTop, 40 - static_cast<int>(title.size()) / 2, title, box);
  for (size_t i = 0; i < s.lines.size() && kTop + 2 + static_cast<int>(i) < kBottom; ++i)
    DISPOUTAT(kTop + 2 + static_cast<int>(i), kLeft + 3, s.lines[i], box);
  std::string page = " " + std::to_string(index + 1) + " of " + std::to_string(count) + " ";
  DISPOUTAT(kBottom, kRight - 2 - static_cast<int>(page.size()), page, box);
  DISPOUTAT(23, 4, "PgUp back", keys);
  DISPOUTAT(23, 33, "PgDn next", keys);
  DISPOUTAT(23, 63, "Escape end", keys);
  if (G.MOUSE) {
    KEYS(23 * 80 + 4, 9, K_PGUP);
    KEYS(23 * 80 + 33, 9, K_PGDN);
    KEYS(23 * 80 + 63, 10, K_ESC);
    CR_ON();
  }
  DISPEND();
}

}  // namespace

void TUTORIAL() {
  Proc proc("TUTORIAL");
  int count = static_cast<int>(TUTORIAL_SLIDES().size());
  ScreenKept kept;
  SETCURSOR(SC_NONE);
  int index = 0;
  for (;;) {
    draw_slide(index, count);
    int key = INKEY(0);
    if (G.MOUSE) CR_OFF();
    if (key == K_ESC) break;
    if (key == K_PGUP || key == K_LEFT || key == K_UP) {
      if (index > 0) --index;
    } else if (key == K_HOME) {
      index = 0;
    } else if (key == K_END) {
      index = count - 1;
    } else if (index == count - 1) {
      break;  // the last slide ends on any key forward
    } else if (key == K_PGDN || key == K_ENTER || key == K_RIGHT || key == K_DOWN || key == ' ') {
      ++index;
    }
  }
}

}  // namespace bx
