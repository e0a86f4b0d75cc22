#pragma once
// The 80 x 25 text screen: cells of a CP437 character and an attribute byte.
// Drawing goes to the cells; the terminal shows them when the outermost
// DISPBEGIN/DISPEND ends and before every key wait.
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace bx {

enum CursorShape { SC_NONE = 0, SC_NORMAL = 1, SC_INSERT = 2 };

struct SavedScreen {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

int MAXROW();
int MAXCOL();
int ROW();
int COL();
void SETPOS(int row, int col);

// Text at the cursor in the given colour string (its standard pair) or the
// standard colour; the cursor moves behind the text. Text beyond column 79
// is cut.
void DEVOUT(std::string_view text, std::string_view color = {});
// Text at a position (the xBase "@ row, col SAY").
void DISPOUTAT(int row, int col, std::string_view text, std::string_view color = {});
// Text at a position in an attribute byte.
void put_text(int row, int col, std::string_view text, uint8_t attr);
// A new line on the console, then the text (console output before the
// screen is taken over goes to standard output).
void QOUT(std::string_view text = {});

// Frame: "1"/single, "2"/double, or 8 border characters clockwise from the
// top-left corner, optionally followed by a fill character.
void DISPBOX(int top, int left, int bottom, int right, std::string_view frame,
             std::string_view color = {});
void DISPBOX(int top, int left, int bottom, int right, int frame, std::string_view color = {});
// Blanks the area in the standard colour (n = 0), or scrolls it n rows up
// (negative: down).
void SCROLL();
void SCROLL(int top, int left, int bottom, int right, int n = 0);

SavedScreen SAVESCREEN(int top = 0, int left = 0, int bottom = 24, int right = 79);
void RESTSCREEN(const SavedScreen& saved);
void RESTSCREEN(int top, int left, int bottom, int right, const SavedScreen& saved);

void DISPBEGIN();
void DISPEND();
int DISPCOUNT();

// Sets the cursor shape; returns the former one. Without an argument only
// reports it.
int SETCURSOR(int shape);
int SETCURSOR();

// Direct cell access for the routines that work on attributes (shadows).
Cell cell_at(int row, int col);
void set_cell(int row, int col, Cell c);

// Shows the cells now unless a display update is held back.
void flush_screen();
// Whole screen as text (UTF-8, one line per row) and the attributes, for
// tests and diagnostics.
std::string screen_text();
std::string screen_row(int row);

}  // namespace bx
