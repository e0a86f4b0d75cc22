#pragma once
// While the maintenance forms run: the cursor shows and F10 saves the
// form (it types PgDn); afterwards F10 has its former action again and
// the cursor is hidden.
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {

class FormKeys {
 public:
  FormKeys() : old_f10_(SETKEY(K_F10, [](const KeyCall&) { CMD_KEYBOARD(CHR(K_PGDN)); })) {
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
