#include "maint/clrchart.h"

#include <array>
#include <string>

#include "core/dialogs.h"
#include "core/shared.h"
#include "maint/boxes.h"
#include "maint/colour_settings.h"
#include "maint/help.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

using Working = std::array<std::string, 14>;

// Index into the working copy by setting key.
const std::string& value(const Working& w, const char* key) {
  for (size_t i = 0; i < COLOUR_SETTINGS.size(); ++i)
    if (std::string_view(COLOUR_SETTINGS[i].key) == key) return w[i];
  return w[0];
}

std::string pair(const Working& w, const char* fore, const char* back) {
  return value(w, fore) + "/" + value(w, back);
}

// The chart's own frame and instructions: the file options' foreground on
// the background, unless the two are the same colour (both black with the
// monochrome defaults), which would hide them.
std::string chart_text_colour() {
  std::string fore = G.BRFORELO;
  if (fore == G.BACKGROUND) fore = G.BACKGROUND == "W" ? "N" : "W";
  return fore + "/" + G.BACKGROUND;
}

void draw_frame() {
  const std::string text = chart_text_colour();
  SCROLL(4, 0, 24, 79);
  DISPBOX(6, 40, 18, 79, POP_FRAME, text);
  DISPOUTAT(6, 41, CHR(181) + " Sample display " + CHR(198), text);
  SHADOW(9, 2, 13, 39, 8);
  DISPBOX(8, 0, 12, 37, PANEL, G.POPBOXFORE + "/" + G.POPBOXBACK);
  DISPOUTAT(23, 10, PADC("Up-Down colors Left-Right options <ESCAPE> save & exit", 60), text);
  DISPOUTAT(24, 16, "Alt-I for internal defaults", text);
}

void draw_sample(const Working& w) {
  struct Item {
    int row, col;
    const char* text;
    const char* fore;
    const char* back;
  };
  static const Item items[] = {
      {9, 46, "   File option unselected  ", "BRFORELO", "BRBACKLO"},
      {10, 46, "   File option selected    ", "BRFOREHI", "BRBACKHI"},
      {12, 46, "   Menu option unselected  ", "MENUFORELO", "MENUBACKLO"},
      {12, 49, "M", "MENUHOTLO", "MENUBACKLO"},
      {13, 46, "   Menu option selected    ", "MENUFOREHI", "MENUBACKHI"},
      {13, 49, "M", "MENUHOTHI", "MENUBACKHI"},
      {15, 51, "   Pop Up boxes   ", "POPBOXFORE", "POPBOXBACK"},
      {16, 51, "   Clock Display  ", "CLOCKFORE", "BACKGROUND"},
  };
  DISPBEGIN();
  DISPBOX(7, 41, 17, 78, PANEL, "N/" + value(w, "BACKGROUND"));
  for (const Item& i : items) DISPOUTAT(i.row, i.col, i.text, pair(w, i.fore, i.back));
  DISPEND();
}

// The mouse arrow pad: a click gives the arrow key or Escape.
void arrow_pad() {
  if (!G.MOUSE) return;
  MOUSY(21, 78, CHR(24), CHR(K_UP));
  MOUSY(22, 77, CHR(27), CHR(K_LEFT));
  MOUSY(22, 78, CHR(237), CHR(K_ESC));
  MOUSY(22, 79, CHR(26), CHR(K_RIGHT));
  MOUSY(23, 78, CHR(25), CHR(K_DOWN));
  MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
}

int read_key() {
  arrow_pad();
  int key = INKEY(0);
  if (G.MOUSE) MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
  return key;
}

void set_defaults(Working& w) {
  for (size_t i = 0; i < COLOUR_SETTINGS.size(); ++i)
    w[i] = colour_default(COLOUR_SETTINGS[i], G.VD);
}

}  // namespace

bool CLRCHART() {
  Proc p("CLRCHART");
  ScreenKept kept;
  SETCOLOR("W/" + G.BACKGROUND);
  SETCURSOR(SC_NONE);

  Working w;
  for (size_t i = 0; i < COLOUR_SETTINGS.size(); ++i) w[i] = G.*COLOUR_SETTINGS[i].member;
  draw_frame();

  const std::string popbox = G.POPBOXFORE + "/" + G.POPBOXBACK;
  size_t setting = 0;
  bool done = false;
  while (!done) {
    const ColourSetting& s = COLOUR_SETTINGS[setting];
    DISPOUTAT(10, 2, s.description, popbox);
    int pos = colour_position(w[setting], s.range);
    bool next_setting = false;
    while (!done && !next_setting) {
      draw_sample(w);
      switch (read_key()) {
        case K_UP:
          pos = pos >= s.range ? 1 : pos + 1;
          w[setting] = COLOUR_CODES[pos - 1];
          break;
        case K_DOWN:
          pos = pos <= 1 ? s.range : pos - 1;
          w[setting] = COLOUR_CODES[pos - 1];
          break;
        case K_RIGHT:
        case K_ENTER:
          next_setting = true;
          if (++setting == COLOUR_SETTINGS.size()) done = true;
          break;
        case K_LEFT:
          if (setting > 0) {
            --setting;
            next_setting = true;
          }
          break;
        case K_ESC:
          done = true;
          break;
        case K_ALT_I:
          set_defaults(w);
          setting = 0;
          next_setting = true;
          break;
        case K_F1: {
          HelpContext help_context(919);
          HELP();
          break;
        }
        default:
          break;
      }
    }
  }

  for (size_t i = 0; i < COLOUR_SETTINGS.size(); ++i) G.*COLOUR_SETTINGS[i].member = w[i];
  return true;
}

}  // namespace bx
