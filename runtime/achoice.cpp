#include "runtime/achoice.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "runtime/color.h"
#include "runtime/datetime.h"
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

  // A character typed: the highlight goes to the next selectable item
  // (going round) that begins with it, ignoring case and leading blanks.
  // Characters typed quickly one after another make a prefix ("do" finds
  // "docs" past "Drive A:"), which the highlighted item keeps while it
  // still matches.
  void seek(int key) {
    if (key < 32 || key > 255) return;
    int64_t now = local_now_ms();
    bool more = !prefix_.empty() && now - typed_at_ >= 0 && now - typed_at_ <= kPrefixMs;
    typed_at_ = now;
    prefix_ = more ? prefix_ + static_cast<char>(key) : std::string(1, static_cast<char>(key));
    if (prefix_.size() > 1 && seek_prefix(cur_)) return;
    prefix_ = std::string(1, static_cast<char>(key));
    seek_prefix(cur_ + 1);
  }

  void wheel(int dir) {
    for (int i = 0; i < 3; ++i)
      if (!step(dir, false)) break;
  }

 private:
  // Characters typed within this time of each other make one prefix.
  static constexpr int64_t kPrefixMs = 1000;

  bool can(int i) const { return i >= 0 && i < n_ && selectable_(static_cast<size_t>(i)); }

  static bool begins_with(const std::string& s, const std::string& prefix) {
    size_t p = s.find_first_not_of(' ');
    if (p == std::string::npos || s.size() - p < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(s[p + k])) !=
          std::toupper(static_cast<unsigned char>(prefix[k])))
        return false;
    return true;
  }

  // The first selectable item from `from` on (going round) that begins
  // with the prefix; false when there is none.
  bool seek_prefix(int from) {
    for (int k = 0; k < n_; ++k) {
      int i = ((from + k) % n_ + n_) % n_;
      if (can(i) && begins_with(items_.text(i), prefix_)) {
        go(i);
        return true;
      }
    }
    return false;
  }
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
  std::string prefix_;
  int64_t typed_at_ = 0;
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
      case K_CTRL_W:  // Ctrl-End's code on the PC keyboard
        p.window_bottom();
        break;
      case K_WHEEL_UP:
        p.wheel(-1);
        break;
      case K_WHEEL_DOWN:
        p.wheel(1);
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
