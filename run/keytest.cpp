#include "run/keytest.h"

#include <cstdio>
#include <deque>
#include <optional>
#include <utility>

#include "native/mouse.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr const char* kBoxColour = "W+/B";
constexpr const char* kTextColour = "W/B";
constexpr const char* kValueColour = "GR+/B";
// The key every cell of the screen stands for while the check runs; a
// press is told from a typed character of that code by the recorded cell.
constexpr int kClickKey = 0xFF;
constexpr int kHistory = 8;

const char* special_name(int code) {
  switch (code) {
    case K_HOME:
      return "Home";
    case K_CTRL_RIGHT:
      return "Ctrl-Right";
    case K_PGDN:
      return "PgDn";
    case K_RIGHT:
      return "Right";
    case K_UP:
      return "Up";
    case K_END:
      return "End";
    case K_DEL:
      return "Del";
    case K_BS:
      return "Backspace";
    case K_TAB:
      return "Tab";
    case K_CTRL_ENTER:
      return "Ctrl-Enter";
    case K_ENTER:
      return "Enter";
    case K_PGUP:
      return "PgUp";
    case K_LEFT:
      return "Left";
    case K_INS:
      return "Ins";
    case K_CTRL_END:
      return "Ctrl-End";
    case K_DOWN:
      return "Down";
    case K_CTRL_LEFT:
      return "Ctrl-Left";
    case K_ESC:
      return "Esc";
    case K_F1:
      return "F1";
    case K_CTRL_HOME:
      return "Ctrl-Home";
    case K_CTRL_PGDN:
      return "Ctrl-PgDn";
    case K_CTRL_PGUP:
      return "Ctrl-PgUp";
    case K_CTRL_BS:
      return "Ctrl-Backspace";
    case K_SH_TAB:
      return "Shift-Tab";
    case K_ALT_MINUS:
      return "Alt--";
    case K_ALT_EQUALS:
      return "Alt-=";
    case K_ALT_BS:
      return "Alt-Backspace";
    case K_WHEEL_UP:
      return "Wheel up";
    case K_WHEEL_DOWN:
      return "Wheel down";
    default:
      return nullptr;
  }
}

}  // namespace

std::string key_name(int code) {
  if (code >= -39 && code <= -1) {
    int n;
    const char* prefix;
    if (code >= -9) {
      prefix = "", n = 1 - code;
    } else if (code >= -19) {
      prefix = "Shift-", n = -9 - code;
    } else if (code >= -29) {
      prefix = "Ctrl-", n = -19 - code;
    } else {
      prefix = "Alt-", n = -29 - code;
    }
    return std::string(prefix) + "F" + std::to_string(n);
  }
  if (code >= 256) {
    for (char c = 'A'; c <= 'Z'; ++c)
      if (alt_letter(c) == code) return std::string("Alt-") + c;
    for (char c = '0'; c <= '9'; ++c)
      if (alt_digit(c) == code) return std::string("Alt-") + c;
  }
  std::string name;
  if (const char* s = special_name(code)) name = s;
  // The PC gives Ctrl with a letter the same codes as the keys above; Ctrl-C
  // is read as Esc here.
  if (code >= 1 && code <= 26 && code != K_PGDN) {
    std::string ctrl = std::string("Ctrl-") + static_cast<char>('A' + code - 1);
    name = name.empty() ? ctrl : name + " / " + ctrl;
  }
  if (name.empty() && code >= 32 && code <= 255) name = "'" + CHR(code) + "'";
  if (is_char_key(code)) {
    // No CP437 glyph to show it with: its code point.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(key_char(code)));
    name = buf;
  }
  return name.empty() ? "no key of its own" : name;
}

namespace {

void draw_frame(bool mouse) {
  DISPBEGIN();
  SCROLL();
  DISPBOX(0, 0, 24, 79, 2, kBoxColour);
  SCROLL(1, 1, 23, 78);
  DISPOUTAT(1, 2, PADC("Braxolin terminal check", 76), kValueColour);
  DISPOUTAT(2, 4, "Code page 437:", kTextColour);
  for (int row = 0; row < 8; ++row) {
    DISPOUTAT(3 + row, 6, PADL(STR(row * 32), 3) + ":", kTextColour);
    for (int i = 0; i < 32; ++i) DISPOUTAT(3 + row, 11 + i * 2, CHR(row * 32 + i), kBoxColour);
  }
  DISPOUTAT(12, 4, "Colours:", kTextColour);
  for (int c = 0; c < 16; ++c) put_text(12, 14 + c * 4, "\xDB\xDB\xDB", static_cast<uint8_t>(c));
  DISPOUTAT(14, 4, "Key code:", kTextColour);
  DISPOUTAT(15, 4, "Earlier: ", kTextColour);
  DISPOUTAT(17, 4, "Mouse:", kTextColour);
  DISPOUTAT(17, 14, mouse ? "click anywhere" : "this terminal reports no mouse", kTextColour);
  DISPOUTAT(21, 4, "Press keys to see their codes; click to see the cell.", kTextColour);
  DISPOUTAT(22, 4, "Esc twice ends the check.", kTextColour);
  DISPEND();
}

}  // namespace

void KEYTEST() {
  Proc p("KEYTEST");
  int old_cursor = SETCURSOR(0);
  std::optional<std::pair<int, int>> clicked;
  bool mouse = MS_ON();
  if (mouse) {
    set_mouse_routine([&clicked](int row, int col) {
      clicked = std::pair{row, col};
      mouse_event(row, col);
    });
    KEYS(0, 2000, kClickKey);
    CR_ON();
  }
  draw_frame(mouse);
  std::deque<int> history;
  bool esc_before = false;
  for (;;) {
    int key = INKEY(0);
    if (key == kClickKey && clicked) {
      DISPOUTAT(17, 14,
                PADR("row " + std::to_string(clicked->first) + ", column " +
                         std::to_string(clicked->second),
                     60),
                kValueColour);
      clicked.reset();
      continue;
    }
    if (key == K_ESC && esc_before) break;
    esc_before = key == K_ESC;
    DISPOUTAT(14, 14, PADR(STR(key, 4) + "  " + key_name(key), 60), kValueColour);
    history.push_front(key);
    if (static_cast<int>(history.size()) > kHistory) history.pop_back();
    std::string earlier;
    for (size_t i = 1; i < history.size(); ++i) earlier += std::to_string(history[i]) + " ";
    DISPOUTAT(15, 14, PADR(earlier, 60), kTextColour);
    DISPOUTAT(22, 4,
              PADR(esc_before ? "Esc once more ends the check." : "Esc twice ends the check.", 40),
              kTextColour);
  }
  if (mouse) {
    CR_OFF();
    MS_OFF();
  }
  SETCURSOR(old_cursor);
}

}  // namespace bx
