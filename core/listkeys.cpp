#include "core/listkeys.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "native/putkey.h"
#include "runtime/achoice.h"
#include "runtime/keyboard.h"
#include "runtime/memoedit.h"

namespace bx {
namespace {

constexpr int kFirstRowCode = 201;
constexpr int kLastRowCode = 212;

int common_keys(int key, int row) {
  if (key >= kFirstRowCode && key <= kLastRowCode) {
    int clicked = key - kFirstRowCode;
    if (clicked == row) return AC_SELECT;
    // The picker moves the highlight itself when it reads the arrow keys.
    int arrow = clicked > row ? K_DOWN : K_UP;
    for (int i = clicked > row ? clicked - row : row - clicked; i > 0; --i) FT_PUTKEY(arrow);
    return AC_CONT;
  }
  if (key == K_ENTER) return AC_SELECT;
  if (key == K_ESC) return AC_ABORT;
  return AC_GOTO;
}

}  // namespace

int MCHOICE(int mode, int /*item*/, int row) {
  if (mode != AC_EXCEPT) return AC_CONT;
  return common_keys(LASTKEY(), row);
}

int MCHOICE2(int mode, int /*item*/, int row) {
  if (mode != AC_EXCEPT) return AC_CONT;
  struct AltKey {
    int key;
    const char* typed;
    int answer;
  };
  static const AltKey kAltKeys[] = {
      {K_TAB, "", AC_ABORT},     {K_ALT_R, "R", AC_SELECT}, {K_ALT_E, "", AC_SELECT},
      {K_ALT_D, "D", AC_SELECT}, {K_ALT_V, "V", AC_SELECT}, {K_ALT_F, "F", AC_SELECT},
      {K_ALT_C, "C", AC_SELECT}, {K_ALT_P, "P", AC_SELECT}, {K_ALT_N, "", AC_SELECT},
      {K_ALT_Q, "Q", AC_ABORT},  {K_ALT_M, "M", AC_SELECT},
  };
  int key = LASTKEY();
  for (const AltKey& a : kAltKeys) {
    if (a.key != key) continue;
    if (*a.typed != '\0') CMD_KEYBOARD(a.typed);
    return a.answer;
  }
  return common_keys(key, row);
}

int DUMMY(int mode, int line, int /*col*/) {
  if (mode == ME_INIT) {
    for (int i = 0; i < 13; ++i) FT_PUTKEY(K_ENTER);
  } else if (mode == ME_IDLE) {
    SCROLLBARU(G.SCR_BAR, line, G.TOTAL_LINE, true);
  }
  return ME_DEFAULT;
}

}  // namespace bx
