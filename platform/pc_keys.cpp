#include "platform/pc_keys.h"

#include <cstring>

#include "platform/keydecode.h"
#include "platform/keys.h"

namespace bx {
namespace {

// Scan codes of the US keyboard for the ASCII characters 0x20-0x7E, the
// unshifted and shifted character of each key sharing one code.
int ascii_scan(int c) {
  static constexpr const char* kRows[] = {
      "1234567890-=", "!@#$%^&*()_+",  "qwertyuiop[]", "QWERTYUIOP{}",
      "asdfghjkl;'`", "ASDFGHJKL:\"~", "\\zxcvbnm,./", "|ZXCVBNM<>?",
  };
  static constexpr int kFirst[] = {0x02, 0x02, 0x10, 0x10, 0x1E, 0x1E, 0x2B, 0x2B};
  if (c == ' ') return 0x39;
  for (int r = 0; r < 8; ++r)
    if (const char* at = std::strchr(kRows[r], c); at != nullptr && c != 0)
      return kFirst[r] + static_cast<int>(at - kRows[r]);
  return 0;
}

}  // namespace

int pc_char(int c) {
  if (c < 0x20 || c > 0xFF) return 0;
  if (c >= 0x7F) return c;
  return ascii_scan(c) << 8 | c;
}

int pc_ctrl_letter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return 0;
  return ascii_scan(letter) << 8 | (letter - 'A' + 1);
}

int pc_key(int code) {
  switch (code) {
    case K_HOME:
      return 0x4700;
    case K_CTRL_RIGHT:
      return 0x7400;
    case K_PGDN:
      return 0x5100;
    case K_RIGHT:
      return 0x4D00;
    case K_UP:
      return 0x4800;
    case K_END:
      return 0x4F00;
    case K_DEL:
      return 0x5300;
    case K_BS:
      return 0x0E08;
    case K_TAB:
      return 0x0F09;
    case K_CTRL_ENTER:
      return 0x1C0A;
    case K_ENTER:
      return 0x1C0D;
    case K_PGUP:
      return 0x4900;
    case K_LEFT:
      return 0x4B00;
    case K_INS:
      return 0x5200;
    case K_CTRL_END:
      return 0x7500;
    case K_DOWN:
      return 0x5000;
    case K_CTRL_LEFT:
      return 0x7300;
    case K_ESC:
      return 0x011B;
    case K_F1:
      return 0x3B00;
    case K_CTRL_HOME:
      return 0x7700;
    case K_CTRL_PGDN:
      return 0x7600;
    case K_CTRL_PGUP:
      return 0x8400;
    case K_CTRL_BS:
      return 0x0E7F;
    case K_SH_TAB:
      return 0x0F00;
    case K_ALT_MINUS:
      return 0x8200;
    case K_ALT_EQUALS:
      return 0x8300;
    case K_CTRL_C:
      return 0x2E03;
    default:
      break;
  }
  if (code >= K_F10 && code <= K_F2) return (0x3B - code) << 8;
  if (code >= -19 && code <= -10) return (0x54 + (-10 - code)) << 8;
  if (code >= -29 && code <= -20) return (0x5E + (-20 - code)) << 8;
  if (code >= -39 && code <= -30) return (0x68 + (-30 - code)) << 8;
  if (code >= K_ALT_1 && code <= K_ALT_0) return (0x78 + code - K_ALT_1) << 8;
  if (code >= K_ALT_Q && code <= K_ALT_M) return (code - 256) << 8;
  if (code >= 1 && code <= 26) return pc_ctrl_letter(static_cast<char>('A' + code - 1));
  return pc_char(code);
}

}  // namespace bx
