#include "runtime/achoice.h"

#include <algorithm>
#include <cctype>

#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"

namespace bx {
namespace {

class Picker {
 public:
  Picker(int top, int left, int bottom, int right, const AchoiceItems& items,
         const Selectable& selectable)
      : top_(top),
        left_(left),
        rows_(std::max(1, bottom - top + 1)),
        width_(std::max(0, right - left + 1)),
        items_(items),
        selectable_(selectable),
        n_(std::max(0, items.count)) {}

  bool any_selectable() const {
    for (int i = 0; i < n_; ++i)
      if (selectable_(static_cast<size_t>(i))) return true;
    return false;
  }

  void start_at(int start, int start_row) {
    cur_ = std::clamp(start, 1, std::max(1, n_)) - 1;
    if (!can(cur_)) {
      int next = forward(cur_ + 1);
      cur_ = next >= 0 ? next : backward(cur_ - 1);
    }
    first_ = cur_ - std::clamp(start_row, 0, rows_ - 1);
    clamp_first();
  }

  int item() const { return cur_ + 1; }
  int row() const { return cur_ - first_; }

  void draw() const {
    const ColorSpec& colors = current_colors();
    DISPBEGIN();
    for (int r = 0; r < rows_; ++r) {
      int i = first_ + r;
      uint8_t attr = colors.standard();
      std::string text(static_cast<size_t>(width_), ' ');
      if (i < n_) {
        const std::string item = items_.text(i);
        text.replace(0, std::min(item.size(), text.size()), item, 0, text.size());
        if (i == cur_)
          attr = colors.enhanced();
        else if (!can(i))
          attr = colors.unselected();
      }
      put_text(top_ + r, left_, text, attr);
    }
    SETPOS(top_ + row(), left_);
    DISPEND();
  }

  // Moves by one item; false when there is none in that direction.
  bool step(int dir, bool wrap) {
    int next = dir > 0 ? forward(cur_ + 1) : backward(cur_ - 1);
    if (next < 0 && wrap) next = dir > 0 ? forward(0) : backward(n_ - 1);
    if (next < 0) return false;
    go(next);
    return true;
  }

  // Moves by a window's height, scrolling the window with the highlight.
  bool page(int dir) {
    int target = std::clamp(cur_ + dir * rows_, 0, n_ - 1);
    int next = dir > 0 ? backward(target) : forward(target);
    if (next < 0 || (dir > 0 ? next <= cur_ : next >= cur_)) {
      next = dir > 0 ? forward(target) : backward(target);
      if (next < 0 || next == cur_) return false;
    }
    int row_before = row();
    cur_ = next;
    first_ = cur_ - row_before;
    clamp_first();
    return true;
  }

  void first() { go_if(forward(0)); }
  void last() { go_if(backward(n_ - 1)); }
  void window_top() { go_if(forward(first_)); }
  void window_bottom() { go_if(backward(std::min(n_ - 1, first_ + rows_ - 1))); }

  // The next selectable item after the highlighted one (going round) that
  // begins with the character, ignoring case and leading blanks.
  void seek(int key) {
    if (key < 32 || key > 255) return;
    int want = std::toupper(key);
    for (int k = 1; k <= n_; ++k) {
      int i = (cur_ + k) % n_;
      const std::string s = items_.text(i);
      size_t p = s.find_first_not_of(' ');
      if (p == std::string::npos || !can(i)) continue;
      if (std::toupper(static_cast<unsigned char>(s[p])) == want) {
        go(i);
        return;
      }
    }
  }

 private:
  bool can(int i) const { return i >= 0 && i < n_ && selectable_(static_cast<size_t>(i)); }
  int forward(int from) const {
    for (int i = std::max(0, from); i < n_; ++i)
      if (can(i)) return i;
    return -1;
  }
  int backward(int from) const {
    for (int i = std::min(n_ - 1, from); i >= 0; --i)
      if (can(i)) return i;
    return -1;
  }
  void go_if(int i) {
    if (i >= 0) go(i);
  }
  void go(int i) {
    cur_ = i;
    if (cur_ < first_) first_ = cur_;
    if (cur_ >= first_ + rows_) first_ = cur_ - rows_ + 1;
    clamp_first();
  }
  void clamp_first() {
    // A full window where the list is long enough, and the highlight in it.
    first_ = std::min(first_, std::max(0, n_ - rows_));
    first_ = std::clamp(first_, std::max(0, cur_ - rows_ + 1), std::max(0, cur_));
  }

  int top_, left_, rows_, width_;
  const AchoiceItems& items_;
  const Selectable& selectable_;
  int n_;
  int cur_ = 0;
  int first_ = 0;
};

}  // namespace

int ACHOICE(int top, int left, int bottom, int right, const std::vector<std::string>& items,
            const Selectable& selectable, const AchoiceFunc& func, int start, int start_row) {
  AchoiceItems made{static_cast<int>(items.size()),
                    [&items](int i) { return items[static_cast<size_t>(i)]; }};
  return ACHOICE(top, left, bottom, right, made, selectable, func, start, start_row);
}

int ACHOICE(int top, int left, int bottom, int right, const AchoiceItems& items,
            const Selectable& selectable, const AchoiceFunc& func, int start, int start_row) {
  Picker p(top, left, bottom, right, items, selectable);
  p.start_at(start, start_row);
  p.draw();
  if (!p.any_selectable()) {
    if (func) func(AC_NOITEM, 0, 0);
    return 0;
  }
  const bool wrap = rt_state().sets.wrap;
  int mode = AC_IDLE;
  for (;;) {
    p.draw();
    if (func && (mode != AC_IDLE || NEXTKEY() == 0)) {
      int answer = func(mode, p.item(), p.row());
      mode = AC_IDLE;
      if (answer == AC_ABORT) return 0;
      if (answer == AC_SELECT) return p.item();
      p.draw();
    }
    int key = INKEY(0);
    if (SETKEY(key) != nullptr) {
      run_setkey(key, KeyCall{PROCNAME(0), PROCLINE(0), {}});
      continue;
    }
    switch (key) {
      case K_UP:
        if (!p.step(-1, wrap)) mode = AC_HITTOP;
        break;
      case K_DOWN:
        if (!p.step(1, wrap)) mode = AC_HITBOTTOM;
        break;
      case K_PGUP:
        if (!p.page(-1)) mode = AC_HITTOP;
        break;
      case K_PGDN:
        if (!p.page(1)) mode = AC_HITBOTTOM;
        break;
      case K_HOME:
      case K_CTRL_PGUP:
        p.first();
        break;
      case K_END:
      case K_CTRL_PGDN:
        p.last();
        break;
      case K_CTRL_HOME:
        p.window_top();
        break;
      case K_CTRL_END:
        p.window_bottom();
        break;
      default:
        if (func) {
          p.draw();
          int answer = func(AC_EXCEPT, p.item(), p.row());
          if (answer == AC_ABORT) return 0;
          if (answer == AC_SELECT) return p.item();
          if (answer == AC_GOTO) p.seek(key);
        } else if (key == K_ENTER) {
          return p.item();
        } else if (key == K_ESC || key == K_LEFT || key == K_RIGHT) {
          return 0;
        } else {
          p.seek(key);
        }
        break;
    }
  }
}

}  // namespace bx
