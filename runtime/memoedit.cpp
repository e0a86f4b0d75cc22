#include "runtime/memoedit.h"

#include <algorithm>
#include <climits>
#include <map>

#include "platform/cp437.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/keybreak.h"
#include "runtime/memo_undo.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/text_search.h"

namespace bx {
namespace {

constexpr int kCtrlT = 20;
constexpr int kCtrlL = 12;

// A display line: hard line and which of its wrapped pieces.
struct DPos {
  int line = 0;
  int sub = 0;
  bool operator==(const DPos&) const = default;
  bool operator<(const DPos& o) const { return line != o.line ? line < o.line : sub < o.sub; }
};

enum class Outcome { kGoOn, kSave, kAbandon };

bool is_text_key(int key) {
  return (key >= 32 && key <= 255 && key != K_CTRL_BS) || is_char_key(key);
}

class Editor {
 public:
  Editor(MemoText& text, int top, int left, int bottom, int right, bool edit, int line_length,
         int tab, const MemoOptions& options)
      : t_(text),
        top_(top),
        left_(left),
        rows_(std::max(1, bottom - top + 1)),
        cols_(std::max(1, right - left + 1)),
        edit_(edit),
        length_(line_length > 0 ? line_length : std::max(1, right - left + 1)),
        tab_(tab > 0 ? tab : 1),
        opt_(options) {}

  bool changed() const { return undo_.changed(); }

  // The cursor's display line from 1, counted over the whole text.
  int line_number() const {
    int n = 0;
    for (int l = 0; l < cl_; ++l) n += static_cast<int>(starts(l).size());
    return n + cursor_pos().sub + 1;
  }
  int column() const {
    DPos c = cursor_pos();
    return width_of(line(cl_), starts(cl_)[static_cast<size_t>(c.sub)], co_);
  }

  void toggle_wrap() {
    wrap_ = !wrap_;
    cache_.clear();
  }

  void show() {
    keep_visible();
    DISPBEGIN();
    uint8_t attr = current_colors().standard();
    DPos p{tl_, ts_};
    DPos cursor = cursor_pos();
    bool more = true;
    for (int r = 0; r < rows_; ++r) {
      std::string shown(static_cast<size_t>(cols_), ' ');
      if (more) {
        const std::vector<int>& st = starts(p.line);
        std::string vis = expand(line(p.line), st[static_cast<size_t>(p.sub)], end_of(p));
        if (static_cast<int>(vis.size()) > hoff_)
          shown.replace(0, std::min(shown.size(), vis.size() - static_cast<size_t>(hoff_)), vis,
                        static_cast<size_t>(hoff_), shown.size());
        if (p == cursor) SETPOS(top_ + r, left_ + column() - hoff_);
        more = next(p);
      }
      put_text(top_ + r, left_, shown, attr);
    }
    show_status();
    DISPEND();
  }

  Outcome apply(int key) {
    bool vertical = key == K_UP || key == K_DOWN || key == K_PGUP || key == K_PGDN;
    if (!vertical) want_ = -1;
    note_.clear();
    switch (key) {
      case K_UP:
        vmove(-1);
        break;
      case K_DOWN:
        vmove(1);
        break;
      case K_PGUP:
        page(-1);
        break;
      case K_PGDN:
        page(1);
        break;
      case K_LEFT:
        left();
        break;
      case K_RIGHT:
        right();
        break;
      case K_CTRL_LEFT:
        word_left();
        break;
      case K_CTRL_RIGHT:
        word_right();
        break;
      case K_HOME:
        co_ = starts(cl_)[static_cast<size_t>(cursor_pos().sub)];
        break;
      case K_END:
        end_of_display_line();
        break;
      case K_CTRL_HOME:
      case K_CTRL_PGUP:
        cl_ = co_ = 0;
        break;
      case K_CTRL_END:
      case K_CTRL_PGDN:
        cl_ = count() - 1;
        co_ = len(cl_);
        break;
      case K_ENTER:
        if (edit_)
          act([this] { split(); });
        else
          next_line_start();
        break;
      case K_CTRL_W:
        return Outcome::kSave;
      case K_ESC:
        return leave();
      case K_INS:
        if (edit_) toggle_insert();
        break;
      case K_CTRL_U:
      case K_ALT_BS:
        if (edit_) undo();
        break;
      case K_F7:
        if (opt_.status_row >= 0) find(true);
        break;
      case kCtrlL:
        if (opt_.status_row >= 0) find(false);
        break;
      default:
        if (key == shift_fkey(7) && opt_.status_row >= 0)
          find(false);
        else if (edit_)
          edit_key(key);
        break;
    }
    return Outcome::kGoOn;
  }

  // A character typed: a CP437 code, or the key of one CP437 lacks.
  void type(int key) {
    std::string ch;
    if (is_char_key(key)) {
      if (!t_.utf8) {
        note_ = "This file is not UTF-8: that character cannot be saved in it";
        return;
      }
      ch = unicode_utf8(key_char(key));
    } else {
      auto c = static_cast<unsigned char>(key);
      ch = t_.utf8 && c >= 0x80 ? cp437_utf8(c) : std::string(1, static_cast<char>(c));
    }
    undo_.begin(cursor_now(), true);
    std::string& s = mod(cl_);
    const auto at = static_cast<size_t>(co_);
    if (rt_state().sets.insert || co_ >= len(cl_))
      s.insert(at, ch);
    else
      s.replace(at, next_char(s, at, t_.utf8) - at, ch);
    co_ += static_cast<int>(ch.size());
    touch();
    undo_.end(cursor_now());
  }

 private:
  int width() const { return wrap_ ? length_ : INT_MAX; }
  std::string_view line(int l) const { return t_.line(static_cast<size_t>(l)); }
  int len(int l) const { return static_cast<int>(line(l).size()); }
  int count() const { return static_cast<int>(t_.count()); }
  int width_of(std::string_view s, int from, int to) const {
    return visual_width(s, from, to, tab_, t_.utf8);
  }
  int next_at(int l, int i) const {
    return static_cast<int>(next_char(line(l), static_cast<size_t>(i), t_.utf8));
  }
  int prev_at(int l, int i) const {
    return static_cast<int>(prev_char(line(l), static_cast<size_t>(i), t_.utf8));
  }
  MemoUndo::Cursor cursor_now() const { return {cl_, co_}; }

  // Wrapped pieces of a line, kept until the text changes.
  const std::vector<int>& starts(int l) const {
    auto it = cache_.find(l);
    if (it == cache_.end())
      it = cache_.emplace(l, wrap_line(line(l), width(), tab_, t_.utf8)).first;
    return it->second;
  }
  void touch() { cache_.clear(); }

  // The line about to change, its former state recorded for undo.
  std::string& mod(int l) {
    undo_.changing(t_, static_cast<size_t>(l));
    return t_.edit(static_cast<size_t>(l));
  }
  // One action of the user: one step to take back.
  template <typename Fn>
  void act(Fn fn) {
    undo_.begin(cursor_now());
    fn();
    undo_.end(cursor_now());
  }

  int end_of(DPos p) const {
    const std::vector<int>& st = starts(p.line);
    return p.sub + 1 < static_cast<int>(st.size()) ? st[static_cast<size_t>(p.sub) + 1]
                                                   : len(p.line);
  }
  DPos cursor_pos() const {
    const std::vector<int>& st = starts(cl_);
    int sub = static_cast<int>(std::upper_bound(st.begin(), st.end(), co_) - st.begin()) - 1;
    return {cl_, std::max(0, sub)};
  }
  bool next(DPos& p) const {
    if (p.sub + 1 < static_cast<int>(starts(p.line).size())) {
      ++p.sub;
      return true;
    }
    if (p.line + 1 >= count()) return false;
    p = {p.line + 1, 0};
    return true;
  }
  bool prev(DPos& p) const {
    if (p.sub > 0) {
      --p.sub;
      return true;
    }
    if (p.line == 0) return false;
    p.line -= 1;
    p.sub = static_cast<int>(starts(p.line).size()) - 1;
    return true;
  }

  // The screen's form of s[from, to): tabs as blanks; in UTF-8 text each
  // character as its CP437 glyph, "?" where CP437 lacks it.
  std::string expand(std::string_view s, int from, int to) const {
    std::string out;
    for (int i = from; i < to;) {
      auto at = static_cast<size_t>(i);
      int n = static_cast<int>(next_char(s, at, t_.utf8));
      char c = s[at];
      if (c == '\t') {
        out.resize(out.size() / static_cast<size_t>(tab_) * static_cast<size_t>(tab_) +
                       static_cast<size_t>(tab_),
                   ' ');
      } else if (t_.utf8 && static_cast<unsigned char>(c) >= 0x80) {
        char32_t cp = 0;
        int g = utf8_char(s, at, cp) > 0 ? unicode_to_cp437(cp) : -1;
        out += g > 0 ? static_cast<char>(g) : '?';
      } else {
        out += c;
      }
      i = n;
    }
    return out;
  }

  // The cursor to display line p, as near to visual column col as it goes.
  void place(DPos p, int col) {
    const std::vector<int>& st = starts(p.line);
    int s = st[static_cast<size_t>(p.sub)];
    int e = end_of(p);
    bool last = p.sub + 1 == static_cast<int>(st.size());
    int i = s;
    while (i < e) {
      int n = next_at(p.line, i);
      if (width_of(line(p.line), s, n) > col) break;
      i = n;
    }
    if (!last && i >= e && e > s) i = prev_at(p.line, e);
    cl_ = p.line;
    co_ = i;
  }

  void vmove(int dir) {
    if (want_ < 0) want_ = column();
    DPos p = cursor_pos();
    if (dir < 0 ? prev(p) : next(p)) place(p, want_);
  }

  void page(int dir) {
    if (want_ < 0) want_ = column();
    DPos p = cursor_pos();
    DPos top{tl_, ts_};
    for (int i = 0; i < rows_; ++i) {
      if (!(dir < 0 ? prev(p) : next(p))) break;
      if (dir < 0) prev(top);
      if (dir > 0) next(top);
    }
    tl_ = top.line;
    ts_ = top.sub;
    place(p, want_);
  }

  void keep_visible() {
    tl_ = std::min(tl_, count() - 1);
    ts_ = std::min(ts_, static_cast<int>(starts(tl_).size()) - 1);
    DPos c = cursor_pos();
    DPos top{tl_, ts_};
    if (c < top) {
      top = c;
    } else {
      DPos p = top;
      for (int k = 0; k < rows_ - 1 && !(p == c); ++k)
        if (!next(p)) break;
      if (!(p == c)) {
        top = c;
        for (int k = 0; k < rows_ - 1; ++k)
          if (!prev(top)) break;
      }
    }
    tl_ = top.line;
    ts_ = top.sub;
    int col = column();
    if (wrap_ && length_ <= cols_) {
      // Wrapped text fits the window; only the cursor behind a full line
      // needs a column more, and the window comes back as soon as it leaves.
      hoff_ = std::max(0, col - cols_ + 1);
      return;
    }
    if (col < hoff_) hoff_ = col;
    if (col >= hoff_ + cols_) hoff_ = col - cols_ + 1;
  }

  void left() {
    if (co_ > 0) {
      co_ = prev_at(cl_, co_);
    } else if (cl_ > 0) {
      --cl_;
      co_ = len(cl_);
    }
  }
  void right() {
    if (co_ < len(cl_)) {
      co_ = next_at(cl_, co_);
    } else if (cl_ + 1 < count()) {
      ++cl_;
      co_ = 0;
    }
  }
  void word_left() {
    if (co_ == 0) return left();
    std::string_view s = line(cl_);
    while (co_ > 0 && s[static_cast<size_t>(co_) - 1] == ' ') --co_;
    while (co_ > 0 && s[static_cast<size_t>(co_) - 1] != ' ') --co_;
  }
  void word_right() {
    if (co_ >= len(cl_)) return right();
    std::string_view s = line(cl_);
    while (co_ < len(cl_) && s[static_cast<size_t>(co_)] != ' ') ++co_;
    while (co_ < len(cl_) && s[static_cast<size_t>(co_)] == ' ') ++co_;
  }
  void end_of_display_line() {
    DPos p = cursor_pos();
    int e = end_of(p);
    bool last = p.sub + 1 == static_cast<int>(starts(cl_).size());
    co_ = last || e == 0 ? e : prev_at(cl_, e);
  }
  void next_line_start() {
    DPos p = cursor_pos();
    if (next(p)) {
      cl_ = p.line;
      co_ = starts(p.line)[static_cast<size_t>(p.sub)];
    }
  }

  void toggle_insert() {
    auto& sets = rt_state().sets;
    sets.insert = !sets.insert;
    if (SETCURSOR() != SC_NONE) SETCURSOR(sets.insert ? SC_INSERT : SC_NORMAL);
  }

  Outcome leave() {
    if (!edit_ || !changed() || !opt_.on_leave) return Outcome::kAbandon;
    switch (opt_.on_leave()) {
      case MemoLeave::kSave:
        return Outcome::kSave;
      case MemoLeave::kDrop:
        return Outcome::kAbandon;
      case MemoLeave::kStay:
        break;
    }
    return Outcome::kGoOn;
  }

  void undo() {
    std::optional<MemoUndo::Cursor> at = undo_.undo(t_);
    touch();
    if (!at) {
      note_ = "Nothing to undo";
      return;
    }
    cl_ = std::clamp(at->line, 0, count() - 1);
    co_ = std::clamp(at->col, 0, len(cl_));
  }

  // F7 asks for the text; Shift-F7 and Ctrl-L look for the last one again.
  // The search starts behind the cursor and goes round the end of the text.
  void find(bool ask) {
    std::optional<std::string> needle =
        text_to_find(ask, opt_.status_row, left_, left_ + cols_ - 1, t_.utf8, note_);
    if (!needle) return;
    const int n = count();
    int from = next_at(cl_, co_);
    for (int k = 0; k <= n; ++k) {
      int l = (cl_ + k) % n;
      size_t at = find_text(line(l), *needle, k == 0 ? static_cast<size_t>(from) : 0);
      // Round the end, the cursor's own line counts up to the cursor.
      if (at != std::string_view::npos && (k < n || static_cast<int>(at) < from)) {
        if (k > 0 && l <= cl_) note_ = "Search wrapped";
        cl_ = l;
        co_ = static_cast<int>(at);
        return;
      }
    }
    note_ = "Not found";
  }

  void show_status() {
    if (opt_.status_row < 0) return;
    std::string right = (changed() ? "Modified  " : "") + std::string("Line ") +
                        std::to_string(cl_ + 1) + "/" + std::to_string(count()) + "  Col " +
                        std::to_string(width_of(line(cl_), 0, co_) + 1) + "  " +
                        (rt_state().sets.insert ? "Ins" : "Ovr") + " ";
    std::string left = " " + (note_.empty() ? opt_.name : note_);
    int room = std::max(0, cols_ - static_cast<int>(right.size()) - 1);
    if (static_cast<int>(left.size()) > room) left = left.substr(0, static_cast<size_t>(room));
    put_text(opt_.status_row, left_, PADR(left, cols_ - static_cast<int>(right.size())) + right,
             current_colors().enhanced());
  }

  void split() {
    const auto l = static_cast<size_t>(cl_);
    std::string& cur = mod(cl_);
    std::string tail = cur.substr(static_cast<size_t>(co_));
    cur.erase(static_cast<size_t>(co_));
    const Eol tail_eol = t_.eol(l);
    t_.set_eol(l, t_.style);
    t_.insert(l + 1, std::move(tail), tail_eol);
    undo_.inserted(l + 1);
    ++cl_;
    co_ = 0;
    touch();
  }

  // The next line joins this one and its line end replaces this one's.
  void join_next(int l) {
    const auto at = static_cast<size_t>(l);
    std::string& s = mod(l);
    s += t_.line(at + 1);
    t_.set_eol(at, t_.eol(at + 1));
    undo_.erasing(t_, at + 1);
    t_.erase(at + 1);
    touch();
  }

  void delete_line() {
    if (cl_ + 1 < count()) {
      undo_.erasing(t_, static_cast<size_t>(cl_));
      t_.erase(static_cast<size_t>(cl_));
    } else if (len(cl_) > 0) {
      // The last line has no line end to take away: it becomes empty.
      mod(cl_).clear();
    }
    co_ = 0;
    touch();
  }

  void delete_word() {
    std::string_view s = line(cl_);
    int e = co_;
    while (e < len(cl_) && s[static_cast<size_t>(e)] != ' ') ++e;
    while (e < len(cl_) && s[static_cast<size_t>(e)] == ' ') ++e;
    if (e == co_) {
      if (cl_ + 1 < count()) join_next(cl_);
      return;
    }
    mod(cl_).erase(static_cast<size_t>(co_), static_cast<size_t>(e - co_));
    touch();
  }

  void backspace() {
    if (co_ > 0) {
      int p = prev_at(cl_, co_);
      mod(cl_).erase(static_cast<size_t>(p), static_cast<size_t>(co_ - p));
      co_ = p;
      touch();
    } else if (cl_ > 0) {
      co_ = len(cl_ - 1);
      join_next(--cl_);
    }
  }

  void del() {
    if (co_ < len(cl_)) {
      int n = next_at(cl_, co_);
      mod(cl_).erase(static_cast<size_t>(co_), static_cast<size_t>(n - co_));
      touch();
    } else if (cl_ + 1 < count()) {
      join_next(cl_);
    }
  }

  void edit_key(int key) {
    switch (key) {
      case K_BS:
        act([this] { backspace(); });
        break;
      case K_DEL:
        act([this] { del(); });
        break;
      case K_TAB:
        act([this] {
          int spaces = tab_ - column() % tab_;
          mod(cl_).insert(static_cast<size_t>(co_), static_cast<size_t>(spaces), ' ');
          co_ += spaces;
          touch();
        });
        break;
      case K_CTRL_Y:
        act([this] { delete_line(); });
        break;
      case kCtrlT:
        act([this] { delete_word(); });
        break;
      default:
        if (is_text_key(key)) type(key);
        break;
    }
  }

  MemoText& t_;
  int top_, left_, rows_, cols_;
  bool edit_;
  int length_, tab_;
  const MemoOptions& opt_;
  bool wrap_ = true;
  int cl_ = 0, co_ = 0;  // cursor: hard line and offset in it
  int want_ = -1;        // column kept while moving up and down
  int tl_ = 0, ts_ = 0;  // display line at the window's top
  int hoff_ = 0;         // columns scrolled off to the left
  MemoUndo undo_;
  std::string note_;  // said on the status line until the next key
  mutable std::map<int, std::vector<int>> cache_;
};

// Keys that the user routine sees before the editor acts on them.
bool for_user_routine(int key) {
  switch (key) {
    case K_ESC:
    case K_CTRL_W:
    case K_CTRL_Y:
    case kCtrlT:
    case K_INS:
      return true;
    case K_UP:
    case K_DOWN:
    case K_LEFT:
    case K_RIGHT:
    case K_HOME:
    case K_END:
    case K_PGUP:
    case K_PGDN:
    case K_CTRL_LEFT:
    case K_CTRL_RIGHT:
    case K_CTRL_HOME:
    case K_CTRL_END:
    case K_CTRL_PGUP:
    case K_CTRL_PGDN:
    case K_ENTER:
    case K_BS:
    case K_DEL:
    case K_TAB:
      return false;
    default:
      return !is_text_key(key);
  }
}

}  // namespace

bool MEMOEDIT(MemoText& text, int top, int left, int bottom, int right, bool edit,
              const MemoFunc& func, int line_length, int tab, const MemoOptions& options) {
  Editor ed(text, top, left, bottom, right, edit, line_length, tab, options);
  ed.show();
  if (func) {
    // The routine is asked again until it has nothing more to set up.
    for (int i = 0; i < 64; ++i) {
      int answer = func(ME_INIT, ed.line_number(), ed.column());
      if (answer == ME_TOGGLEWRAP) ed.toggle_wrap();
      if (answer == ME_DEFAULT) break;
    }
  }
  for (;;) {
    ed.show();
    if (func && NEXTKEY() == 0) func(ME_IDLE, ed.line_number(), ed.column());
    int key = INKEY(0);
    // Ctrl-C comes as Esc, which throws the edits away: a reflex "stop" must
    // not lose typed work, so it only leaves an unchanged text.
    if (key == K_ESC && edit && ed.changed() && last_key_was_break()) continue;
    if (SETKEY(key) != nullptr) {
      run_setkey(key, KeyCall{PROCNAME(0), PROCLINE(0), {}});
      continue;
    }
    if (func && for_user_routine(key)) {
      int answer = func(ed.changed() ? ME_UNKEYX : ME_UNKEY, ed.line_number(), ed.column());
      if (answer == ME_IGNORE || answer == ME_TOGGLESCROLL) continue;
      if (answer == ME_TOGGLEWRAP) {
        ed.toggle_wrap();
        continue;
      }
      if (answer == ME_DATA) {
        if (edit && is_text_key(key)) ed.type(key);
        continue;
      }
      if (answer >= 1 && answer <= 31) key = answer;
    }
    Outcome out = ed.apply(key);
    if (out == Outcome::kSave) return true;
    if (out == Outcome::kAbandon) return false;
  }
}

std::string MEMOEDIT(std::string_view text, int top, int left, int bottom, int right, bool edit,
                     const MemoFunc& func, int line_length, int tab) {
  MemoText t = MemoText::over(text);
  bool saved = MEMOEDIT(t, top, left, bottom, right, edit, func, line_length, tab);
  return saved && edit ? t.join() : std::string(text);
}

}  // namespace bx
