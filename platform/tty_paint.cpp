#include "platform/tty_paint.h"

#include <algorithm>

#include "platform/cp437.h"

namespace bx {
namespace {

constexpr uint8_t kBold = 1, kDim = 2, kReverse = 4, kBlink = 8;
constexpr int kAnyColour = -2;  // the foreground of a blank: not seen

// The parameters of an ECMA-48 SGR sequence ("\e[...m"), or nothing.
bool sgr_params(std::string_view s, std::string_view& params) {
  if (s.size() < 3 || s.substr(0, 2) != "\x1b[" || s.back() != 'm') return false;
  std::string_view p = s.substr(2, s.size() - 3);
  if (p.find_first_not_of("0123456789;:") != std::string_view::npos) return false;
  params = p;
  return true;
}

// Attributes off without the character-set selections around it (xterm's
// "\e(B", the console's SI): they undo an alternate character set, which
// is never selected here, so after the first full reset they are left out.
bool plain_reset(std::string s) {
  for (std::string_view extra : {std::string_view("\x1b(B"), std::string_view("\x0f")})
    for (size_t at = s.find(extra); at != std::string::npos; at = s.find(extra))
      s.erase(at, extra.size());
  return s == "\x1b[m" || s == "\x1b[0m";
}

}  // namespace

TtyPaint::TtyPaint(const TermInfo& info, ColourDepth depth) : info_(info), depth_(depth) {
  for (int a = 0; a < 256; ++a) {
    TtyStyle s = tty_style(static_cast<uint8_t>(a), depth_);
    Pen& p = pens_[a];
    p.fg = s.fg;
    p.bg = s.bg;
    p.flags = static_cast<uint8_t>((s.bold ? kBold : 0) | (s.dim ? kDim : 0) |
                                   (s.reverse ? kReverse : 0) | (s.blink ? kBlink : 0));
    hidden_[a] = s.hidden;
    std::string utf8 = cp437_utf8(static_cast<uint8_t>(a));
    Glyph& g = glyphs_[a];
    g.size = static_cast<uint8_t>(std::min<size_t>(utf8.size(), sizeof g.bytes));
    std::copy_n(utf8.begin(), g.size, g.bytes);
  }
  reset_in_sgr_ = plain_reset(info_.attrs_off);
}

void TtyPaint::place(int rows, int cols, int top, int left) {
  rows_ = rows;
  cols_ = cols;
  top_ = top;
  left_ = left;
  seen_known_ = false;
  cursor_row_ = cursor_col_ = -1;
}

void TtyPaint::forget() {
  seen_known_ = false;
  pen_known_ = false;
  cursor_row_ = cursor_col_ = -1;
  visibility_ = -1;
}

std::string TtyPaint::enter() {
  forget();
  std::string s = info_.enter_ca;
  if (!info_.scroll_region.empty()) s += fill_cap(info_.scroll_region, 0, rows_ - 1);
  s += info_.attrs_off;
  s += info_.insert_off;
  s += info_.keypad_off;
  pen_ = Pen{};
  pen_known_ = true;
  return s;
}

std::string TtyPaint::leave() {
  std::string s = info_.attrs_off + info_.normal_cursor;
  // Without an alternate screen the shell goes on below the screen.
  if (info_.enter_ca.empty()) s += fill_cap(info_.move_cursor, rows_ - 1, 0);
  s += info_.exit_ca;
  forget();
  return s;
}

TtyPaint::Ink TtyPaint::ink(uint8_t glyph, const Pen& pen) const {
  Ink i;
  if (glyph != ' ' && glyph != 0) {
    i.glyph = glyph;
    i.flags = pen.flags;
    i.fg = pen.fg;
    i.bg = pen.bg;
    return i;
  }
  i.flags = pen.flags & (kReverse | kBlink);
  i.fg = kAnyColour;
  i.bg = (pen.flags & kReverse) != 0 ? pen.fg : pen.bg;
  return i;
}

TtyPaint::Ink TtyPaint::erased_ink(const Pen& pen) const {
  Ink i;
  i.fg = kAnyColour;
  i.bg = info_.back_colour_erase ? pen.bg : -1;
  return i;
}

// Erasing fills cells with the current background only where the terminal
// says so (bce); elsewhere only with no attributes set. Reverse and blink
// (a bright background on the console) are never trusted to erase alike.
bool TtyPaint::can_erase_with(const Pen& pen) const {
  if ((pen.flags & (kReverse | kBlink)) != 0) return false;
  return info_.back_colour_erase || pen == Pen{};
}

const std::string& TtyPaint::colour_piece(bool background, int colour) {
  auto& pieces = background ? bg_pieces_ : fg_pieces_;
  auto it = pieces.find(colour);
  if (it == pieces.end())
    it = pieces.emplace(colour, fill_cap(background ? info_.set_bg : info_.set_fg, colour)).first;
  return it->second;
}

std::string TtyPaint::sgr(const Pen& from, const Pen& to) {
  bool reset =
      (from.flags & ~to.flags) != 0 || (to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0);
  if (!reset && from == to) return {};
  std::string first = reset && !reset_in_sgr_ ? info_.attrs_off : std::string();
  std::string params = reset && reset_in_sgr_ ? "0" : "";
  std::string others;
  auto add = [&](const std::string& piece) {
    std::string_view p;
    if (sgr_params(piece, p)) {
      if (!params.empty()) params += ';';
      params += p;
    } else {
      others += piece;
    }
  };
  uint8_t set = reset ? to.flags : static_cast<uint8_t>(to.flags & ~from.flags);
  if (set & kBold) add(info_.bold);
  if (set & kDim) add(info_.dim);
  if (set & kReverse) add(info_.reverse);
  if (set & kBlink) add(info_.blink);
  if (to.fg >= 0 && (reset || to.fg != from.fg)) add(colour_piece(false, to.fg));
  if (to.bg >= 0 && (reset || to.bg != from.bg)) add(colour_piece(true, to.bg));
  if (params == "0") params.clear();  // "\e[m" says the same
  if (!params.empty() || (reset && reset_in_sgr_)) first += "\x1b[" + params + "m";
  return first + others;
}

size_t TtyPaint::pen_cost(const Pen& pen) {
  if (!pen_known_) return info_.attrs_off.size() + sgr(Pen{}, pen).size();
  return pen == pen_ ? 0 : sgr(pen_, pen).size();
}

void TtyPaint::set_pen(const Pen& pen, std::string& out) {
  if (!pen_known_) {
    out += info_.attrs_off;
    pen_ = Pen{};
    pen_known_ = true;
  }
  out += sgr(pen_, pen);
  pen_ = pen;
}

std::string TtyPaint::move_seq(int row, int col) const {
  if (row == cursor_row_ && col == cursor_col_) return {};
  std::string best = fill_cap(info_.move_cursor, row, col);
  if (row != cursor_row_ || cursor_col_ < 0) return best;
  auto consider = [&best](std::string s) {
    if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
  };
  int d = col - cursor_col_;
  if (d > 0) consider(fill_cap(info_.move_right, d));
  if (d < 0 && !info_.cursor_left1.empty() && static_cast<size_t>(-d) <= best.size()) {
    std::string back;
    for (int i = 0; i < -d; ++i) back += info_.cursor_left1;
    consider(back);
  }
  consider(fill_cap(info_.move_column, col));
  return best;
}

void TtyPaint::move_to(int row, int col, std::string& out) {
  out += move_seq(row, col);
  cursor_row_ = row;
  cursor_col_ = col;
}

void TtyPaint::put(int index, const Ink& target, std::string& out) {
  int row = top_ + index / kCols, col = left_ + index % kCols;
  seen_[index] = target;
  // A terminal that scrolls on writing its last cell keeps that one blank.
  if (info_.auto_margins && !info_.newline_glitch && row == rows_ - 1 && col == cols_ - 1) {
    cursor_row_ = cursor_col_ = -1;
    return;
  }
  move_to(row, col, out);
  const Glyph& g = glyphs_[target.glyph];
  out.append(g.bytes, g.size);
  // In the last column the cursor waits to wrap; where it stands then
  // differs between terminals.
  if (col + 1 >= cols_)
    cursor_row_ = cursor_col_ = -1;
  else
    cursor_col_ = col + 1;
}

void TtyPaint::clear_all(const CellGrid& cells, std::string& out) {
  Pen pen;
  // Where the screen fills the terminal, clearing in the most common
  // background leaves those blanks done; in a larger terminal the margins
  // keep the terminal's own background.
  if (rows_ == kRows && cols_ == kCols) {
    std::map<int, std::pair<int, int>> blanks;  // background: count, an attribute
    for (const Cell& c : cells) {
      const Pen& p = pens_[c.attr];
      if ((c.ch == ' ' || c.ch == 0 || hidden_[c.attr]) && can_erase_with(p) &&
          erased_ink(p) == ink(' ', p)) {
        auto& [count, attr] = blanks[p.bg];
        ++count;
        attr = c.attr;
      }
    }
    int most = 0;
    for (const auto& [bg, seen] : blanks)
      if (seen.first > most) {
        most = seen.first;
        pen = pens_[seen.second];
      }
  }
  set_pen(pen, out);
  if (info_.erase_all.empty()) {
    seen_.fill(Ink{0, 0xFF, -9, -9});  // matches no cell: everything is written
  } else {
    out += info_.erase_all;
    cursor_row_ = cursor_col_ = 0;
    seen_.fill(erased_ink(pen));
  }
  seen_known_ = true;
}

// Erases the blanks from col on (target up to end) when that is shorter
// than writing them; the number of cells done, 0 when they are to be
// written.
int TtyPaint::erase_run(int row, int col, int end, int last, const Ink& target, const Pen& own,
                        std::string& out) {
  const int base = row * kCols;
  Pen pen = pen_;
  if (!(pen_known_ && can_erase_with(pen_) && erased_ink(pen_) == target)) {
    pen = own;
    if (!(can_erase_with(pen) && erased_ink(pen) == target)) {
      pen = Pen{};
      if (!(can_erase_with(pen) && erased_ink(pen) == target)) return 0;
    }
  }
  int needed = std::min(end, last + 1) - col;
  bool to_edge = end == kCols && left_ + kCols == cols_ && !info_.erase_eol.empty();
  std::string erase = to_edge ? info_.erase_eol : fill_cap(info_.erase_count, needed);
  if (erase.empty()) return 0;
  int done = to_edge ? kCols - col : needed;

  size_t erase_cost = pen_cost(pen) + erase.size();
  int r = top_ + row;
  if (col + done <= last) {
    int saved_row = cursor_row_, saved_col = cursor_col_;
    cursor_row_ = r;
    cursor_col_ = left_ + col;
    erase_cost += move_seq(r, left_ + col + done).size();
    cursor_row_ = saved_row;
    cursor_col_ = saved_col;
  }
  size_t write_cost = static_cast<size_t>(needed);
  if (!(pen_known_ && ink(' ', pen_) == target)) write_cost += pen_cost(own);
  if (erase_cost >= write_cost) return 0;

  move_to(r, left_ + col, out);
  set_pen(pen, out);
  out += erase;
  for (int k = col; k < col + done; ++k) seen_[base + k] = target;
  return done;
}

void TtyPaint::paint_row(const CellGrid& cells, int row, std::string& out) {
  const int base = row * kCols;
  std::array<Ink, kCols> target;
  std::array<bool, kCols> changed;
  int first = -1, last = -1;
  for (int c = 0; c < kCols; ++c) {
    const Cell& cell = cells[base + c];
    target[c] = ink(hidden_[cell.attr] ? ' ' : cell.ch, pens_[cell.attr]);
    changed[c] = !(target[c] == seen_[base + c]);
    if (changed[c]) {
      if (first < 0) first = c;
      last = c;
    }
  }
  if (first < 0) return;
  const int r = top_ + row;
  int c = first;
  while (c <= last) {
    if (!changed[c]) {
      // Unchanged cells before the next change: written again when that is
      // shorter than moving over them and the current pen shows them.
      int next = c;
      while (!changed[next]) ++next;
      if (cursor_row_ == r && cursor_col_ == left_ + c && pen_known_) {
        size_t bytes = 0;
        bool same = true;
        for (int k = c; k < next && same; ++k) {
          same = ink(target[k].glyph, pen_) == target[k];
          bytes += glyphs_[target[k].glyph].size;
        }
        if (same && bytes <= move_seq(r, left_ + next).size()) {
          for (int k = c; k < next; ++k) put(base + k, target[k], out);
          c = next;
          continue;
        }
      }
      move_to(r, left_ + next, out);
      c = next;
      continue;
    }
    const Ink& t = target[c];
    if (t.glyph == ' ') {
      int end = c;
      while (end < kCols && target[end] == t) ++end;
      if (int done = erase_run(row, c, end, last, t, pens_[cells[base + c].attr], out)) {
        c += done;
        continue;
      }
    }
    if (!(pen_known_ && ink(t.glyph, pen_) == t)) {
      Pen pen = pens_[cells[base + c].attr];
      // A blank takes the pen of the text after it on the same background,
      // which then needs no change of its own.
      if (t.glyph == ' ') {
        int k = c + 1;
        while (k <= last && target[k] == t) ++k;
        if (k <= last && changed[k] && ink(' ', pens_[cells[base + k].attr]) == t)
          pen = pens_[cells[base + k].attr];
      }
      set_pen(pen, out);
    }
    put(base + c, t, out);
    ++c;
  }
}

void TtyPaint::frame(const CellGrid& cells, int row, int col, int visibility, std::string& out) {
  if (visibility == 0 && visibility_ != 0 && !info_.hide_cursor.empty()) {
    out += info_.hide_cursor;
    visibility_ = 0;
  }
  bool all = !seen_known_;
  if (all) clear_all(cells, out);
  for (int r = 0; r < kRows; ++r) {
    auto from = cells.begin() + r * kCols;
    if (all || !std::equal(from, from + kCols, last_.begin() + r * kCols)) paint_row(cells, r, out);
  }
  last_ = cells;
  if (visibility != 0) {
    move_to(top_ + std::clamp(row, 0, kRows - 1), left_ + std::clamp(col, 0, kCols - 1), out);
    if (visibility_ != visibility) {
      out += visibility == 2 && !info_.visible_cursor.empty() ? info_.visible_cursor
                                                              : info_.normal_cursor;
      visibility_ = visibility;
    }
  }
}

void TtyPaint::notice(const std::vector<std::string>& lines, std::string& out) {
  if (visibility_ != 0 && !info_.hide_cursor.empty()) {
    out += info_.hide_cursor;
    visibility_ = 0;
  }
  set_pen(Pen{}, out);
  out += info_.erase_all;
  cursor_row_ = cursor_col_ = 0;
  int n = static_cast<int>(lines.size());
  int first = std::max(0, (rows_ - n) / 2);
  for (int i = 0; i < n && first + i < rows_; ++i) {
    int width = std::min(static_cast<int>(lines[i].size()), cols_);
    move_to(first + i, std::max(0, (cols_ - width) / 2), out);
    out.append(lines[i], 0, static_cast<size_t>(width));
    cursor_row_ = cursor_col_ = -1;
  }
  seen_known_ = false;
}

}  // namespace bx
