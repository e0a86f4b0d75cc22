#pragma once
// Keeps a region of the screen, the colour and the cursor (shape and
// place) while a box or a screen is drawn over them, and puts them back
// when it ends, also when an error unwinds through it.
#include <string>

#include "runtime/color.h"
#include "runtime/screen.h"

namespace bx {

class ScreenKept {
 public:
  explicit ScreenKept(int top = 0, int left = 0, int bottom = 24, int right = 79)
      : saved_(SAVESCREEN(top, left, bottom, right)),
        color_(SETCOLOR()),
        cursor_(SETCURSOR()),
        row_(ROW()),
        col_(COL()) {}
  ~ScreenKept() {
    RESTSCREEN(saved_);
    SETCOLOR(color_);
    SETCURSOR(cursor_);
    SETPOS(row_, col_);
  }
  ScreenKept(const ScreenKept&) = delete;
  ScreenKept& operator=(const ScreenKept&) = delete;

 private:
  SavedScreen saved_;
  std::string color_;
  int cursor_;
  int row_, col_;
};

}  // namespace bx
