#include "runtime/screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "runtime/color.h"
#include "runtime/progress.h"
#include "runtime/rt_state.h"

namespace bx {
namespace {

bool on_screen(int row, int col) {
  return row >= 0 && row < kRows && col >= 0 && col < kCols;
}

Cell& at(int row, int col) {
  return rt_state().cells[row * kCols + col];
}

void clamp_rect(int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kCols - 1);
}

}  // namespace

int MAXROW() {
  return kRows - 1;
}
int MAXCOL() {
  return kCols - 1;
}
int ROW() {
  return rt_state().cursor.row;
}
int COL() {
  return rt_state().cursor.col;
}

void SETPOS(int row, int col) {
  auto& c = rt_state().cursor;
  c.row = row;
  c.col = col;
}

void put_text(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (on_screen(row, c)) at(row, c) = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

void DEVOUT(std::string_view text, std::string_view color) {
  auto& cur = rt_state().cursor;
  put_text(cur.row, cur.col, text, attr_or_standard(color));
  cur.col += static_cast<int>(text.size());
}

void DISPOUTAT(int row, int col, std::string_view text, std::string_view color) {
  SETPOS(row, col);
  DEVOUT(text, color);
}

void QOUT(std::string_view text) {
  auto& rs = rt_state();
  if (!rs.started) {
    std::string line = cp437_to_utf8(text);
    if (rs.term) {
      rs.term->console_line(line);
    } else {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
    return;
  }
  if (rs.cursor.row >= kRows - 1) {
    SCROLL(0, 0, kRows - 1, kCols - 1, 1);
    rs.cursor.row = kRows - 1;
  } else {
    ++rs.cursor.row;
  }
  rs.cursor.col = 0;
  DEVOUT(text);
}

void DISPBOX(int top, int left, int bottom, int right, std::string_view frame,
             std::string_view color) {
  std::string chars;
  if (frame == "1" || frame.empty()) {
    chars = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
  } else if (frame == "2") {
    chars = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
  } else {
    chars = std::string(frame);
  }
  if (chars.size() < 8) chars.resize(8, ' ');
  uint8_t attr = attr_or_standard(color);
  DISPBEGIN();
  auto put = [&](int r, int c, char ch) {
    if (on_screen(r, c)) at(r, c) = Cell{static_cast<uint8_t>(ch), attr};
  };
  if (chars.size() >= 9) {
    for (int r = top + 1; r < bottom; ++r)
      for (int c = left + 1; c < right; ++c) put(r, c, chars[8]);
  }
  for (int c = left + 1; c < right; ++c) {
    put(top, c, chars[1]);
    put(bottom, c, chars[5]);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, chars[7]);
    put(r, right, chars[3]);
  }
  put(top, left, chars[0]);
  put(top, right, chars[2]);
  put(bottom, right, chars[4]);
  put(bottom, left, chars[6]);
  SETPOS(top + 1, left + 1);
  DISPEND();
}

void DISPBOX(int top, int left, int bottom, int right, int frame, std::string_view color) {
  DISPBOX(top, left, bottom, right, frame == 2 ? "2" : "1", color);
}

void SCROLL() {
  SCROLL(0, 0, kRows - 1, kCols - 1, 0);
}

void SCROLL(int top, int left, int bottom, int right, int n) {
  clamp_rect(top, left, bottom, right);
  if (top > bottom || left > right) return;
  Cell blank{' ', rt_state().colors.standard()};
  int height = bottom - top + 1;
  if (n == 0 || n >= height || -n >= height) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) at(r, c) = blank;
    return;
  }
  // Row by row: a row's cells are contiguous, so each moves in one copy.
  auto& cells = rt_state().cells;
  int width = right - left + 1;
  auto row_at = [&](int r) { return cells.begin() + r * kCols + left; };
  if (n > 0) {
    for (int r = top; r + n <= bottom; ++r) std::copy_n(row_at(r + n), width, row_at(r));
    for (int r = bottom - n + 1; r <= bottom; ++r) std::fill_n(row_at(r), width, blank);
  } else {
    for (int r = bottom; r + n >= top; --r) std::copy_n(row_at(r + n), width, row_at(r));
    for (int r = top; r < top - n; ++r) std::fill_n(row_at(r), width, blank);
  }
}

SavedScreen SAVESCREEN(int top, int left, int bottom, int right) {
  SavedScreen s{top, left, bottom, right, {}};
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) s.cells.push_back(on_screen(r, c) ? at(r, c) : Cell{});
  return s;
}

void RESTSCREEN(int top, int left, int bottom, int right, const SavedScreen& saved) {
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c, ++i)
      if (i < saved.cells.size() && on_screen(r, c)) at(r, c) = saved.cells[i];
}

void RESTSCREEN(const SavedScreen& saved) {
  RESTSCREEN(saved.top, saved.left, saved.bottom, saved.right, saved);
}

void flush_screen() {
  auto& rs = rt_state();
  if (rs.disp_depth > 0 || !rs.term) return;
  rs.term->present(rs.cells, rs.cursor);
  rs.started = true;
  rs.shown_ms = rs.term->local_ms();
}

bool flush_due(int ms) {
  auto& rs = rt_state();
  if (!rs.term) return false;
  int64_t now = rs.term->local_ms();
  return now - rs.shown_ms >= ms || now < rs.shown_ms;
}

void DISPBEGIN() {
  ++rt_state().disp_depth;
}

void DISPEND() {
  auto& rs = rt_state();
  if (rs.disp_depth > 0 && --rs.disp_depth == 0) flush_screen();
}

int DISPCOUNT() {
  return rt_state().disp_depth;
}

int SETCURSOR(int shape) {
  auto& cur = rt_state().cursor;
  int old = cur.shape;
  if (shape >= SC_NONE && shape <= SC_INSERT) cur.shape = shape;
  return old;
}

int SETCURSOR() {
  return rt_state().cursor.shape;
}

Cell cell_at(int row, int col) {
  return on_screen(row, col) ? at(row, col) : Cell{};
}

void set_cell(int row, int col, Cell c) {
  if (on_screen(row, col)) at(row, col) = c;
}

std::string screen_row(int row) {
  std::string line;
  for (int c = 0; c < kCols; ++c) line += static_cast<char>(at(row, c).ch);
  return cp437_to_utf8(line);
}

std::string screen_text() {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += screen_row(r);
    out += '\n';
  }
  return out;
}

}  // namespace bx
