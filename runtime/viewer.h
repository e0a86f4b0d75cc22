#pragma once
// The text file viewer kit: a file shown in a window and scrolled with the
// cursor keys. The file is read in pieces as the window moves, so a file of
// any size opens and reaches its end at once. Bytes show as their code page
// 437 glyphs, the characters of a UTF-8 file through the code page ("?" for
// what it lacks); tabs advance to the next multiple of eight columns. The kit
// draws into the runtime's screen cells and reads the runtime's keys.
#include <cstdint>
#include <string>
#include <string_view>

namespace bx {

// Sets the viewer up on a file (a DOS path). The window is rows
// top..bottom, columns left..right; first_line (from 1) is shown first;
// text_attr and bar_attr are attribute bytes; exit_keys are characters
// that end the viewer besides Enter and Esc; with browse false the current
// line is drawn in bar_attr and the cursor keys move it, with browse true
// they scroll the text; col_step is how far Left and Right scroll; a line
// is cut into pieces of right_margin bytes; buffer_size is the size of the
// pieces read from the file. Returns 0, or the DOS error code of opening
// the file (2 not found, 3 path not found, 5 access denied).
int FT_DFSETUP(std::string_view file, int top, int left, int bottom, int right, int first_line,
               uint8_t text_attr, uint8_t bar_attr, std::string_view exit_keys, bool browse,
               int col_step, int right_margin, int buffer_size);
// Gives the viewer set up last a status line on a row: the name (CP437)
// and where the window stands in the file ("Top", "End", a percentage).
void FT_DFSTATUS(int row, std::string_view name);
// Shows the file until Enter, Esc or an exit key; returns that key (0 when
// nothing is set up). Keys: Up, Down, PgUp, PgDn, Home and End (start and
// end of the file), Left and Right, the mouse wheel; F7 or "/" asks for a
// text to find, Shift-F7, "n" or Ctrl-L find it again. Keys with a SETKEY
// action run it.
int FT_DISPFIL();
// Closes the file.
void FT_DFCLOSE();

}  // namespace bx
