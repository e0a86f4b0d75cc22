#pragma once
// While a form runs: the cursor shows and F10 saves the form, as in every
// form of the system (it types the key that accepts it: PgDn, or Ctrl-W in
// the text editor); afterwards F10 has its former action again and the
// cursor is hidden.
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {

class FormKeys {
 public:
  explicit FormKeys(int saves_with = K_PGDN)
      : old_f10_(SETKEY(K_F10, [saves_with](const KeyCall&) { CMD_KEYBOARD(CHR(saves_with)); })) {
    SETCURSOR(SC_NORMAL);
  }
  ~FormKeys() {
    SETKEY(K_F10, old_f10_);
    SETCURSOR(SC_NONE);
  }
  FormKeys(const FormKeys&) = delete;
  FormKeys& operator=(const FormKeys&) = delete;

 private:
  KeyAction old_f10_;
};

}  // namespace bx
