#include "native/putkey.h"

#include "runtime/keyboard.h"

namespace bx {

std::optional<Keystroke> keystroke_for(int code) {
  auto ext = [](int scan) { return Keystroke{static_cast<uint8_t>(scan), 0}; };
  if (code == K_F1) return ext(0x3B);
  if (code <= -1 && code >= -9) return ext(0x3B - code);
  if (code <= -10 && code >= -39) return ext(0x4A - code);
  switch (code) {
    case K_END:
      return ext(0x4F);
    case K_CTRL_END:
      return ext(0x75);
    case K_CTRL_HOME:
      return ext(0x77);
    case K_INS:
      return ext(0x52);
    case K_SH_TAB:
      return ext(0x0F);
    case K_ALT_BS:
      return ext(0x0E);
    case K_CTRL_PGDN:
      return ext(0x76);
    case K_CTRL_PGUP:
      return ext(0x84);
    default:
      break;
  }
  if ((code >= 272 && code <= 281) || (code >= 286 && code <= 294) ||
      (code >= 300 && code <= 306) || (code >= 376 && code <= 385))
    return ext(code - 256);
  if (code >= 0 && code <= 255) return Keystroke{0, static_cast<uint8_t>(code)};
  return std::nullopt;
}

int key_code_of(Keystroke ks) {
  if (ks.ch != 0 && (ks.ch != 0xE0 || ks.scan == 0)) return ks.ch;
  int s = ks.scan;
  if (s == 0x3B) return K_F1;
  if (s >= 0x3C && s <= 0x44) return 0x3B - s;
  if (s >= 0x54 && s <= 0x71) return 0x4A - s;
  switch (s) {
    case 0x47:
      return K_HOME;
    case 0x48:
      return K_UP;
    case 0x49:
      return K_PGUP;
    case 0x4B:
      return K_LEFT;
    case 0x4D:
      return K_RIGHT;
    case 0x4F:
      return K_END;
    case 0x50:
      return K_DOWN;
    case 0x51:
      return K_PGDN;
    case 0x52:
      return K_INS;
    case 0x53:
      return K_DEL;
    case 0x73:
      return K_CTRL_LEFT;
    case 0x74:
      return K_CTRL_RIGHT;
    case 0x75:
      return K_CTRL_END;
    case 0x76:
      return K_CTRL_PGDN;
    case 0x77:
      return K_CTRL_HOME;
    case 0x84:
      return K_CTRL_PGUP;
    case 0x0F:
      return K_SH_TAB;
    case 0x0E:
      return K_ALT_BS;
    default:
      break;
  }
  if (s == 0 && ks.ch == 0) return 0;
  return 256 + s;
}

bool FT_PUTKEY(int code) {
  auto ks = keystroke_for(code);
  if (!ks) return false;
  return ring_put(key_code_of(*ks));
}

bool FT_PUTKEY() {
  return false;
}

}  // namespace bx
