#pragma once
// The text screen of the DOS machine: 80 x 25 cells of character and
// attribute in video memory (B800h for the colour modes 2 and 3, B000h for
// mode 7), eight pages, the cursor of each page and its shape in the BIOS
// data area, as programs read and write them directly. The BIOS text
// services work here; the view shows the active page.
#include <cstdint>

#include "engine/memory.h"
#include "platform/terminal.h"

namespace bx::engine {

constexpr int kTextPages = 8;
constexpr uint32_t kTextPageSize = 0x1000;

class Video {
 public:
  explicit Video(Memory& memory) : mem_(memory) {}

  // Sets a text mode (2, 3 or 7), clearing the screen unless told not to.
  void set_mode(int mode, bool clear = true);
  int mode() const;
  int active_page() const;
  void set_active_page(int page);

  int cursor_row(int page) const;
  int cursor_col(int page) const;
  void set_cursor(int page, int row, int col);
  uint16_t cursor_shape() const;
  void set_cursor_shape(uint16_t shape);

  // The BIOS teletype: BEL, BS, LF and CR act, anything else is drawn at
  // the cursor (with attr when given, else keeping the cell's), which moves
  // on and wraps, scrolling the page at the bottom.
  void teletype(uint8_t ch, int page, int attr = -1);
  // count copies of ch from the cursor on (with attr, or keeping the
  // attributes); the cursor stays.
  void write_chars(int page, uint8_t ch, int attr, int count);
  // Scrolls the window rows top-bottom, columns left-right up (lines > 0)
  // or down (lines < 0) by |lines|, filling with blanks of attr; 0 clears it.
  void scroll(int page, int lines, uint8_t attr, int top, int left, int bottom, int right);
  Cell cell(int page, int row, int col) const;
  void set_cell(int page, int row, int col, Cell c);

  // Bit 7 of an attribute blinks (true, the default) or brightens the
  // background.
  void set_blink(bool on) { blink_ = on; }

  // The active page as the view shows it, and its cursor.
  CellGrid cells() const;
  CursorState cursor_state() const;

 private:
  uint32_t page_base(int page) const;
  // ch (with attr, or keeping the cell's) at row, col, which move on a cell.
  void put(int page, int& row, int& col, uint8_t ch, int attr);

  Memory& mem_;
  bool blink_ = true;
};

}  // namespace bx::engine
