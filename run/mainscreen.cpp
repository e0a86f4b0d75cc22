#include "run/mainscreen.h"

#include "core/dialogs.h"
#include "core/menutable.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "platform/keys.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {
namespace {

std::string frame_colour() {
  return (G.VD ? "GR+/" : "W/") + G.BACKGROUND;
}

std::string key_help_colour() {
  return (G.VD ? "BG/" : "W/") + G.BACKGROUND;
}

// The title in the top border of the description box; a category also
// names its key at the right end.
std::string description_title(const std::string& menu_key) {
  if (menu_key == MAIN_MENU) return CHR(0xB4) + "Category Description" + CHR(0xC3);
  return PADR(CHR(0xB4) + "Program Description" + CHR(0xC3), 28, '\xC4') +
         PADL(CHR(0xB4) + menu_key + CHR(0xC3), 18, '\xC4');
}

void calendar_panel(const std::string& colour) {
  DISPBOX(4, 54, 21, 77, 2, colour);
  DISPOUTAT(4, 55, CHR(0xB5) + "Calender" + CHR(0xC6), colour);
  DISPOUTAT(7, 54, CHR(0xC7) + CHR(0xAE) + REPLICATE(CHR(0xC4), 20) + CHR(0xAF) + CHR(0xB6),
            colour);
  DISPOUTAT(8, 54, CHR(0xBA) + SPACE(22) + CHR(0x18), colour);
  DISPOUTAT(13, 54, CHR(0xBA) + SPACE(22) + CHR(0x19), colour);
  DISPOUTAT(14, 54,
            CHR(0xCC) + CHR(0xB5) + "QuickHelp" + CHR(0xC6) + REPLICATE(CHR(0xCD), 11) + CHR(0xB9),
            colour);
}

void key_help(const std::string& menu_key) {
  const std::string lines[] = {
      "Arrow Keys navigate",
      "Hotkey jumps to option",
      "Enter key selects",
      "F1 for Help",
      "F10 for Configuration",
      std::string("Escape key ") + (menu_key == MAIN_MENU ? "to Quit" : "Main Menu"),
  };
  std::string colour = key_help_colour();
  for (int i = 0; i < 6; ++i) DISPOUTAT(15 + i, 55, lines[i], colour);
}

// The key-help lines and the calendar's arrows answer mouse presses.
void panel_hot_spots() {
  KEYS(18 * 80 + 55, 22, K_CTRL_BS);     // "F1 for Help"
  KEYS(19 * 80 + 55, 22, K_CTRL_ENTER);  // "F10 for Configuration"
  KEYS(20 * 80 + 55, 22, K_ESC);         // "Escape key ..."
  KEYS(8 * 80 + 77, 1, K_PGUP);          // next month
  KEYS(13 * 80 + 77, 1, K_PGDN);         // previous month
  KEYS(7 * 80 + 76, 1, K_CTRL_PGUP);     // next year
  KEYS(7 * 80 + 55, 1, K_CTRL_PGDN);     // previous year
}

}  // namespace

void MAIN_FRAME(const std::string& menu_key) {
  DISPBEGIN();
  SHOW_HEAD("");
  std::string colour = frame_colour();
  DISPBOX(22, 3, 24, 50, 1, colour);
  DISPOUTAT(22, 4, description_title(menu_key), colour);
  calendar_panel(colour);
  key_help(menu_key);
  if (G.MOUSE) panel_hot_spots();
  DISPEND();
}

void MAIN_BUTTON(int n, int total, const std::string& short_name, const std::string& long_text) {
  int other = n % 2 == 1 ? n + 1 : n - 1;  // the other button of the same row
  PR({.row = 4 + 2 * ((n - 1) / 2),
      .col = n % 2 == 1 ? 4 : 29,
      .text = " " + CHR(64 + n) + ">" + short_name + " ",
      .msg = long_text,
      .home = 1,
      .end = total,
      .up = n - 2,
      .down = n + 2,
      .left = other,
      .right = other});
}

}  // namespace bx
