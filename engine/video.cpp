#include "engine/video.h"

#include <algorithm>
#include <cstdlib>

#include "engine/bios_data.h"

namespace bx::engine {

void Video::set_mode(int mode, bool clear) {
  mem_.poke8(bda::kVideoMode, static_cast<uint8_t>(mode));
  mem_.poke16(bda::kColumns, kCols);
  mem_.poke16(bda::kPageSize, kTextPageSize);
  mem_.poke16(bda::kPageStart, 0);
  mem_.poke8(bda::kActivePage, 0);
  mem_.poke16(bda::kCrtcPort, mode == 7 ? 0x3B4 : 0x3D4);
  mem_.poke8(bda::kRows, kRows - 1);
  mem_.poke16(bda::kCharHeight, 16);
  mem_.poke16(bda::kCursorShape, 0x0607);
  for (int p = 0; p < kTextPages; ++p) set_cursor(p, 0, 0);
  if (clear)
    for (int p = 0; p < kTextPages; ++p)
      for (uint32_t i = 0; i < kTextPageSize; i += 2) mem_.poke16(page_base(p) + i, 0x0720);
}

int Video::mode() const {
  return mem_.read8(bda::kVideoMode);
}

int Video::active_page() const {
  return mem_.read8(bda::kActivePage) % kTextPages;
}

void Video::set_active_page(int page) {
  page = std::clamp(page, 0, kTextPages - 1);
  mem_.poke8(bda::kActivePage, static_cast<uint8_t>(page));
  mem_.poke16(bda::kPageStart, static_cast<uint16_t>(page * kTextPageSize));
}

uint32_t Video::page_base(int page) const {
  uint32_t base = mode() == 7 ? 0xB0000 : 0xB8000;
  return base + static_cast<uint32_t>(page % kTextPages) * kTextPageSize;
}

int Video::cursor_row(int page) const {
  return mem_.read8(bda::kCursorPos + 2u * static_cast<uint32_t>(page % kTextPages) + 1);
}

int Video::cursor_col(int page) const {
  return mem_.read8(bda::kCursorPos + 2u * static_cast<uint32_t>(page % kTextPages));
}

void Video::set_cursor(int page, int row, int col) {
  uint32_t at = bda::kCursorPos + 2u * static_cast<uint32_t>(page % kTextPages);
  mem_.poke8(at, static_cast<uint8_t>(col));
  mem_.poke8(at + 1, static_cast<uint8_t>(row));
}

uint16_t Video::cursor_shape() const {
  return mem_.read16(bda::kCursorShape);
}

void Video::set_cursor_shape(uint16_t shape) {
  mem_.poke16(bda::kCursorShape, shape);
}

Cell Video::cell(int page, int row, int col) const {
  uint32_t at = page_base(page) + static_cast<uint32_t>(row * kCols + col) * 2;
  return Cell{mem_.read8(at), mem_.read8(at + 1)};
}

void Video::set_cell(int page, int row, int col, Cell c) {
  uint32_t at = page_base(page) + static_cast<uint32_t>(row * kCols + col) * 2;
  mem_.poke8(at, c.ch);
  mem_.poke8(at + 1, c.attr);
}

void Video::scroll(int page, int lines, uint8_t attr, int top, int left, int bottom, int right) {
  top = std::clamp(top, 0, kRows - 1);
  bottom = std::clamp(bottom, 0, kRows - 1);
  left = std::clamp(left, 0, kCols - 1);
  right = std::clamp(right, 0, kCols - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  int n = lines == 0 || std::abs(lines) >= height ? height : std::abs(lines);
  bool up = lines >= 0;
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int from = up ? row + n : row - n;
    bool blank = up ? from > bottom : from < top;
    for (int col = left; col <= right; ++col)
      set_cell(page, row, col, blank ? Cell{' ', attr} : cell(page, from, col));
  }
}

void Video::put(int page, int& row, int& col, uint8_t ch, int attr) {
  Cell c = cell(page, row, col);
  c.ch = ch;
  if (attr >= 0) c.attr = static_cast<uint8_t>(attr);
  set_cell(page, row, col, c);
  if (++col >= kCols) {
    col = 0;
    ++row;
  }
}

void Video::teletype(uint8_t ch, int page, int attr) {
  int row = cursor_row(page), col = cursor_col(page);
  switch (ch) {
    case 0x07:
      return;
    case 0x08:
      if (col > 0) --col;
      break;
    case 0x0A:
      ++row;
      break;
    case 0x0D:
      col = 0;
      break;
    default:
      put(page, row, col, ch, attr);
      break;
  }
  if (row >= kRows) {
    // The new line takes the attribute of the cell the cursor is on, as
    // the BIOS does.
    scroll(page, 1, cell(page, kRows - 1, col).attr, 0, 0, kRows - 1, kCols - 1);
    row = kRows - 1;
  }
  set_cursor(page, row, col);
}

void Video::write_chars(int page, uint8_t ch, int attr, int count) {
  int row = cursor_row(page), col = cursor_col(page);
  for (int i = 0; i < count && row < kRows; ++i) put(page, row, col, ch, attr);
}

CellGrid Video::cells() const {
  CellGrid grid;
  int page = active_page();
  uint32_t base = page_base(page);
  for (int i = 0; i < kRows * kCols; ++i) {
    uint8_t attr = mem_.read8(base + static_cast<uint32_t>(i) * 2 + 1);
    // With blinking off, bit 7 brightens the background: the terminal shows
    // the brighter colour where it can and no blinking.
    if (!blink_ && (attr & 0x80)) attr = static_cast<uint8_t>(attr & 0x7F);
    grid[static_cast<size_t>(i)] = Cell{mem_.read8(base + static_cast<uint32_t>(i) * 2), attr};
  }
  return grid;
}

CursorState Video::cursor_state() const {
  int page = active_page();
  uint16_t shape = cursor_shape();
  int start = shape >> 8, end = shape & 0xFF;
  CursorState c;
  c.row = std::clamp(cursor_row(page), 0, kRows - 1);
  c.col = std::clamp(cursor_col(page), 0, kCols - 1);
  // Start line bit 5 (or a start below the end) hides the cursor; a tall
  // cursor is the insert cursor of DOS editors.
  if ((start & 0x20) || (start & 0x1F) > (end & 0x1F))
    c.shape = 0;
  else
    c.shape = (end & 0x1F) - (start & 0x1F) >= 3 ? 2 : 1;
  return c;
}

}  // namespace bx::engine
