#pragma once
// What to write to a terminal so that it shows the next frame, worked out
// against a copy of what it shows now: only the cells that look different,
// one SGR sequence for each change of attributes and none for a colour
// already set, the shortest cursor move, and runs of blanks erased where
// the terminal fills erased cells with the current background colour.
// curses cannot be asked for this: it sends foreground and background as
// two sequences and resets the attributes at the end of every update.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminfo.h"
#include "platform/tty_style.h"

namespace bx {

class TtyPaint {
 public:
  TtyPaint(const TermInfo& info, ColourDepth depth);

  // The terminal's size and the screen's place in it. What the terminal
  // shows is unknown from here on: the next frame clears it and paints all.
  void place(int rows, int cols, int top, int left);
  // The terminal was given back meanwhile: its contents, attributes and
  // cursor are unknown.
  void forget();

  // Entering full-screen mode: the alternate screen, attributes off and
  // the modes put right (scroll region, insert mode, keypad).
  std::string enter();
  // Leaving it: attributes off, normal cursor, main screen (or the cursor
  // on the last line where there is no alternate screen).
  std::string leave();

  // Appends to out what makes the terminal show cells, then the cursor at
  // (row, col) of the screen with visibility 0 (hidden), 1 (normal) or 2
  // (very visible).
  void frame(const CellGrid& cells, int row, int col, int visibility, std::string& out);
  // Appends a plain notice, centred on an otherwise empty terminal, with
  // the cursor hidden; the next frame paints everything.
  void notice(const std::vector<std::string>& lines, std::string& out);

 private:
  // The SGR state: colours (-1 the terminal's default) and video attributes.
  struct Pen {
    int fg = -1;
    int bg = -1;
    uint8_t flags = 0;
    bool operator==(const Pen&) const = default;
  };
  // How a cell looks: a blank shows only its background (or, reversed, its
  // foreground), so blanks that differ in foreground alone look the same.
  struct Ink {
    uint8_t glyph = ' ';  // CP437
    uint8_t flags = 0;
    int fg = -1;
    int bg = -1;
    bool operator==(const Ink&) const = default;
  };
  struct Glyph {
    char bytes[4];
    uint8_t size;
  };

  Ink ink(uint8_t glyph, const Pen& pen) const;
  Ink erased_ink(const Pen& pen) const;
  bool can_erase_with(const Pen& pen) const;
  const std::string& colour_piece(bool background, int colour);
  std::string sgr(const Pen& from, const Pen& to);
  size_t pen_cost(const Pen& pen);
  void set_pen(const Pen& pen, std::string& out);
  std::string move_seq(int row, int col) const;
  void move_to(int row, int col, std::string& out);
  void put(int index, const Ink& target, std::string& out);
  void clear_all(const CellGrid& cells, std::string& out);
  void paint_row(const CellGrid& cells, int row, std::string& out);
  int erase_run(int row, int col, int end, int last, const Ink& target, const Pen& own,
                std::string& out);

  const TermInfo info_;
  const ColourDepth depth_;
  std::array<Pen, 256> pens_{};  // the pen of each attribute byte
  std::array<bool, 256> hidden_{};
  std::array<Glyph, 256> glyphs_{};
  std::map<int, std::string> fg_pieces_, bg_pieces_;
  bool reset_in_sgr_ = false;  // attributes off can be the SGR parameter 0

  int rows_ = kRows;
  int cols_ = kCols;
  int top_ = 0;
  int left_ = 0;

  // What the terminal shows now, as far as known.
  std::array<Ink, kRows * kCols> seen_{};
  CellGrid last_{};  // the cells of the last frame, to skip unchanged rows
  bool seen_known_ = false;
  Pen pen_{};
  bool pen_known_ = false;
  int cursor_row_ = -1;  // terminal position, -1 unknown
  int cursor_col_ = -1;
  int visibility_ = -1;  // -1 unknown
};

}  // namespace bx
