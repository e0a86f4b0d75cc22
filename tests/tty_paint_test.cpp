// What the painter writes, read back through a small terminal emulator:
// the terminal must show every frame exactly (glyphs, colours, video
// attributes; a blank by its background alone), on each kind of terminal,
// filling it or centred in a larger one; and the bytes stay few: one SGR
// sequence per change, none for a colour already set, no reset at the end.
#include "platform/tty_paint.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "runtime/rt_state.h"
#include "tests/menu_fixture.h"

namespace bx {
namespace {

constexpr uint8_t kBold = 1, kDim = 2, kReverse = 4, kBlink = 8;

// The part of a VT100/xterm/console that the painter speaks to.
class Emulator {
 public:
  struct Cell {
    char32_t ch = ' ';
    int fg = -1, bg = -1;
    uint8_t flags = 0;
  };
  Emulator(int rows, int cols, bool bce) : rows_(rows), cols_(cols), bce_(bce) {
    cells_.resize(static_cast<size_t>(rows * cols));
  }

  void feed(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b) {
        i = escape(s, i);
      } else if (b == '\b') {
        if (col_ > 0) --col_;
        wrap_ = false;
        ++i;
      } else if (b == '\r') {
        col_ = 0;
        wrap_ = false;
        ++i;
      } else if (b < 0x20) {
        ++i;  // SI and the like: character sets, never used for glyphs
      } else {
        char32_t cp = 0;
        int n = utf8_char(s, i, cp);
        ASSERT_GT(n, 0) << "bad UTF-8 at " << i;
        put(cp);
        i += static_cast<size_t>(n);
      }
    }
  }
  const Cell& at(int r, int c) const { return cells_[static_cast<size_t>(r * cols_ + c)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_shown() const { return cursor_shown_; }

 private:
  void put(char32_t cp) {
    if (wrap_) {
      col_ = 0;
      if (row_ < rows_ - 1) ++row_;
      wrap_ = false;
    }
    cells_[static_cast<size_t>(row_ * cols_ + col_)] = Cell{cp, pen_.fg, pen_.bg, pen_.flags};
    if (col_ == cols_ - 1)
      wrap_ = true;
    else
      ++col_;
  }
  void erase(int r, int from, int to) {
    for (int c = from; c < to && c < cols_; ++c)
      cells_[static_cast<size_t>(r * cols_ + c)] = Cell{' ', -1, bce_ ? pen_.bg : -1, 0};
  }
  size_t escape(std::string_view s, size_t i) {
    if (i + 1 >= s.size()) return s.size();
    char k = s[i + 1];
    if (k == '(' || k == ')') return i + 3;
    if (k != '[') return i + 2;  // ESC >, ESC = and the like
    size_t j = i + 2;
    std::string params;
    char priv = 0;
    if (j < s.size() && (s[j] == '?' || s[j] == '>')) priv = s[j++];
    while (j < s.size() &&
           (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';' || s[j] == ':'))
      params += s[j++];
    while (j < s.size() && s[j] == ' ') ++j;  // intermediates (cursor shape)
    char fin = s[j];
    std::vector<std::string> p;
    size_t start = 0;
    for (size_t at = 0; at <= params.size(); ++at)
      if (at == params.size() || params[at] == ';') {
        p.push_back(params.substr(start, at - start));
        start = at + 1;
      }
    auto num = [&](size_t n, int def) {
      return n < p.size() && !p[n].empty() ? std::stoi(p[n]) : def;
    };
    if (priv == '?') {
      for (const auto& m : p)
        if (m == "25") cursor_shown_ = fin == 'h';
      return j + 1;
    }
    switch (fin) {
      case 'H':
        row_ = num(0, 1) - 1;
        col_ = num(1, 1) - 1;
        wrap_ = false;
        break;
      case 'C':
        col_ = std::min(cols_ - 1, col_ + num(0, 1));
        wrap_ = false;
        break;
      case 'G':
        col_ = num(0, 1) - 1;
        wrap_ = false;
        break;
      case 'X':
        erase(row_, col_, col_ + num(0, 1));
        break;
      case 'K':
        erase(row_, col_, cols_);
        break;
      case 'J':
        if (num(0, 0) == 0) erase(row_, col_, cols_);
        for (int r = num(0, 0) == 0 ? row_ + 1 : 0; r < rows_; ++r) erase(r, 0, cols_);
        break;
      case 'm':
        sgr(p);
        break;
      default:
        break;  // scroll region, insert mode, window titles
    }
    return j + 1;
  }
  void sgr(const std::vector<std::string>& p) {
    for (size_t n = 0; n < p.size(); ++n) {
      const std::string& q = p[n];
      if (q.find(':') != std::string::npos) {  // 38:2::r:g:b
        std::vector<int> v;
        size_t start = 0;
        for (size_t at = 0; at <= q.size(); ++at)
          if (at == q.size() || q[at] == ':') {
            std::string part = q.substr(start, at - start);
            v.push_back(part.empty() ? 0 : std::stoi(part));
            start = at + 1;
          }
        int rgb = (v[3] << 16) | (v[4] << 8) | v[5];
        (v[0] == 38 ? pen_.fg : pen_.bg) = rgb;
        continue;
      }
      int x = q.empty() ? 0 : std::stoi(q);
      if (x == 0)
        pen_ = Cell{};
      else if (x == 1)
        pen_.flags |= kBold;
      else if (x == 2)
        pen_.flags |= kDim;
      else if (x == 5)
        pen_.flags |= kBlink;
      else if (x == 7)
        pen_.flags |= kReverse;
      else if (x == 22)
        pen_.flags &= ~(kBold | kDim);
      else if (x == 25)
        pen_.flags &= ~kBlink;
      else if (x == 27)
        pen_.flags &= ~kReverse;
      else if (x >= 30 && x <= 37)
        pen_.fg = x - 30;
      else if (x >= 40 && x <= 47)
        pen_.bg = x - 40;
      else if (x >= 90 && x <= 97)
        pen_.fg = x - 90 + 8;
      else if (x >= 100 && x <= 107)
        pen_.bg = x - 100 + 8;
      else if (x == 39)
        pen_.fg = -1;
      else if (x == 49)
        pen_.bg = -1;
      else if ((x == 38 || x == 48) && n + 1 < p.size()) {
        int& to = x == 38 ? pen_.fg : pen_.bg;
        if (p[n + 1] == "5") {
          to = std::stoi(p[n + 2]);
          n += 2;
        } else {
          to = (std::stoi(p[n + 2]) << 16) | (std::stoi(p[n + 3]) << 8) | std::stoi(p[n + 4]);
          n += 4;
        }
      }
    }
  }

  int rows_, cols_;
  bool bce_;
  std::vector<Cell> cells_;
  Cell pen_;
  int row_ = 0, col_ = 0;
  bool wrap_ = false;
  bool cursor_shown_ = true;
};

ColourDepth depth_of(const TermInfo& info) {
  return info.colours >= 256  ? ColourDepth::kPalette256
         : info.colours >= 16 ? ColourDepth::kSixteen
         : info.colours >= 8  ? ColourDepth::kEight
                              : ColourDepth::kMono;
}

// Where the emulator shows the screen differently from cells, or "".
// Video attributes the terminal lacks (a VT100 has no dim) are not asked for.
std::string difference(const Emulator& e, const CellGrid& cells, const TermInfo& info,
                       ColourDepth depth, int top, int left, int rows, int cols) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Emulator::Cell& got = e.at(r, c);
      std::string where = "row " + std::to_string(r) + " col " + std::to_string(c) + ": ";
      bool inside = r >= top && r < top + kRows && c >= left && c < left + kCols;
      if (!inside) {
        if (got.ch != ' ' || got.bg != -1 || (got.flags & kReverse))
          return where + "margin not left empty";
        continue;
      }
      const Cell& want = cells[(r - top) * kCols + (c - left)];
      TtyStyle s = tty_style(want.attr, depth);
      uint8_t flags = static_cast<uint8_t>((s.bold && !info.bold.empty() ? kBold : 0) |
                                           (s.dim && !info.dim.empty() ? kDim : 0) |
                                           (s.reverse && !info.reverse.empty() ? kReverse : 0) |
                                           (s.blink && !info.blink.empty() ? kBlink : 0));
      char32_t glyph = s.hidden ? U' ' : cp437_to_unicode(want.ch);
      if (glyph != got.ch)
        return where + "glyph " + std::to_string(got.ch) + " for " + std::to_string(glyph);
      if (glyph == U' ') {
        int want_bg = s.reverse ? s.fg : s.bg;
        int got_bg = (got.flags & kReverse) ? got.fg : got.bg;
        if (want_bg != got_bg || (flags & (kReverse | kBlink)) != (got.flags & (kReverse | kBlink)))
          return where + "blank background " + std::to_string(got_bg) + " for " +
                 std::to_string(want_bg);
      } else if (got.fg != s.fg || got.bg != s.bg || got.flags != flags) {
        return where + "colours " + std::to_string(got.fg) + "/" + std::to_string(got.bg) + " f" +
               std::to_string(got.flags) + " for " + std::to_string(s.fg) + "/" +
               std::to_string(s.bg) + " f" + std::to_string(flags);
      }
    }
  return "";
}

TEST(TtyPaint, EveryFrameShowsExactlyOnEachKindOfTerminal) {
  struct Case {
    const char* term;
    int rows, cols;
  } cases[] = {
      {"xterm-256color", 25, 80}, {"xterm-256color", 30, 100}, {"xterm", 25, 80},
      {"linux", 25, 80},          {"vt100", 25, 80},           {"vt100", 26, 81},
  };
  const uint8_t attrs[] = {0x1F, 0x17, 0x70, 0x76, 0x7E, 0x2F, 0x08, 0x07,
                           0x00, 0x77, 0x9E, 0x4F, 0x1E, 0x71, 0xF0, 0x0F};
  const uint8_t glyphs[] = {' ', ' ', ' ', 'A', 'q', 0xC4, 0xB3, 0xDB, 0x00, 0xFF, '>', 0x10};
  for (const auto& c : cases) {
    TermInfo info = read_terminfo(c.term, -1);
    if (!info.known) {
      std::printf("no terminfo for %s: left out\n", c.term);
      continue;
    }
    ColourDepth depth = depth_of(info);
    int top = (c.rows - kRows) / 2, left = (c.cols - kCols) / 2;
    TtyPaint paint(info, depth);
    paint.place(c.rows, c.cols, top, left);
    Emulator emu(c.rows, c.cols, info.back_colour_erase);
    emu.feed(paint.enter());
    std::mt19937 rng(7);
    auto pick = [&](auto& table) { return table[rng() % std::size(table)]; };
    CellGrid cells;
    for (Cell& cell : cells) cell = Cell{' ', 0x1F};
    for (int frame = 0; frame < 60; ++frame) {
      // A box of one colour with text, a run of colour changes alone, and
      // single cells: what windows, highlights and clocks do.
      int r0 = static_cast<int>(rng() % kRows), c0 = static_cast<int>(rng() % kCols);
      int h = 1 + static_cast<int>(rng() % 8), w = 1 + static_cast<int>(rng() % 40);
      uint8_t box = pick(attrs);
      for (int r = r0; r < std::min(kRows, r0 + h); ++r)
        for (int col = c0; col < std::min(kCols, c0 + w); ++col)
          cells[r * kCols + col] = Cell{(rng() % 3 == 0) ? pick(glyphs) : uint8_t(' '), box};
      int run = static_cast<int>(rng() % kCols), len = static_cast<int>(rng() % 20);
      uint8_t recolour = pick(attrs);
      for (int k = run; k < std::min(kCols, run + len); ++k)
        cells[k + kCols * (frame % kRows)].attr = recolour;
      for (int k = 0; k < 5; ++k) cells[rng() % cells.size()] = Cell{pick(glyphs), pick(attrs)};
      int visibility = frame % 3;
      int crow = static_cast<int>(rng() % kRows), ccol = static_cast<int>(rng() % kCols);
      std::string out;
      paint.frame(cells, crow, ccol, visibility, out);
      emu.feed(out);
      std::string diff = difference(emu, cells, info, depth, top, left, c.rows, c.cols);
      ASSERT_EQ(diff, "") << c.term << " " << c.cols << "x" << c.rows << " frame " << frame;
      if (visibility != 0) {
        EXPECT_EQ(emu.row(), top + crow) << c.term << " frame " << frame;
        EXPECT_EQ(emu.col(), left + ccol) << c.term << " frame " << frame;
      }
      if (!info.hide_cursor.empty()) {
        EXPECT_EQ(emu.cursor_shown(), visibility != 0) << c.term << " frame " << frame;
      }
      // Now and then the terminal is given back and taken over again.
      if (frame % 20 == 19) {
        emu.feed(paint.leave());
        Emulator fresh(c.rows, c.cols, info.back_colour_erase);
        emu = fresh;
        emu.feed(paint.enter());
      }
    }
  }
}

// The SGR sequences in s, in order.
std::vector<std::string> sgrs(const std::string& s) {
  std::vector<std::string> out;
  for (size_t at = s.find("\x1b["); at != std::string::npos; at = s.find("\x1b[", at + 1)) {
    size_t end = s.find_first_not_of("0123456789;:", at + 2);
    if (end != std::string::npos && s[end] == 'm') out.push_back(s.substr(at + 2, end - at - 2));
  }
  return out;
}

TEST(TtyPaint, OneSgrPerChangeNoneForColoursSetNoResetAfterAnUpdate) {
  TermInfo info = read_terminfo("xterm-256color", -1);
  if (!info.known) GTEST_SKIP() << "no terminfo for xterm-256color";
  TtyPaint paint(info, ColourDepth::kPalette256);
  paint.place(kRows, kCols, 0, 0);
  paint.enter();
  CellGrid cells;
  for (Cell& c : cells) c = Cell{' ', 0x1F};
  std::string out;
  paint.frame(cells, 0, 0, 0, out);

  struct Step {
    const char* what;
    int index;
    Cell cell;
    std::vector<std::string> expected;  // the SGR sequences sent
  } steps[] = {
      {"text in the colours already set", 5, {'A', 0x1F}, {}},
      {"another text in the same colours", 300, {'B', 0x1F}, {}},
      {"the foreground alone changes", 400, {'C', 0x1E}, {"38;5;227"}},
      {"both colours change", 500, {'D', 0x70}, {"38;5;16;48;5;248"}},
      {"the background alone changes", 600, {'E', 0x00}, {"48;5;16"}},
  };
  for (const auto& s : steps) {
    cells[s.index] = s.cell;
    out.clear();
    paint.frame(cells, 0, 0, 0, out);
    EXPECT_EQ(sgrs(out), s.expected) << s.what << ": " << testing::PrintToString(out);
    EXPECT_EQ(out.find("\x1b(B"), std::string::npos) << s.what;
  }
}

// The main screen's bytes: its first frame and a move of the highlight
// (down from button C to E and back, on average), against Midnight
// Commander's for its first frame (4,043) and a move in its file panel
// (167) on this terminal.
class MainScreenBytes : public test::MenuRun {};

TEST_F(MainScreenBytes, FirstFrameAndHighlightMoveSendNoMoreThanMc) {
  TermInfo info = read_terminfo("xterm-256color", -1);
  if (!info.known) GTEST_SKIP() << "no terminfo for xterm-256color";
  std::vector<CellGrid> frames;
  auto keep = [&] { frames.push_back(rt_state().cells); };
  h.then(keep).key(K_DOWN).then(keep).key(K_UP).then(keep).key(K_DOWN).then(keep);
  start({"START", "DOS^FUNCTIONS", "3"});
  ASSERT_EQ(frames.size(), 4u);

  TtyPaint paint(info, ColourDepth::kPalette256);
  paint.place(kRows, kCols, 0, 0);
  std::string out = paint.enter();
  paint.frame(frames[0], 0, 0, 0, out);
  EXPECT_LE(out.size(), 4043u);
  Emulator emu(kRows, kCols, true);
  emu.feed(out);
  size_t moved = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    out.clear();
    paint.frame(frames[i], 0, 0, 0, out);
    moved += out.size();
    emu.feed(out);
    EXPECT_EQ(difference(emu, frames[i], info, ColourDepth::kPalette256, 0, 0, kRows, kCols), "");
  }
  EXPECT_LE(moved / (frames.size() - 1), 167u);
}

}  // namespace
}  // namespace bx
