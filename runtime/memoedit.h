#pragma once
// The text editor and viewer.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/memotext.h"

namespace bx {

// Modes the user routine is called with, and its answers.
enum MemoMode { ME_IDLE = 0, ME_UNKEY = 1, ME_UNKEYX = 2, ME_INIT = 3 };
enum MemoAnswer {
  ME_DEFAULT = 0,  // the editor handles the key as usual (1-31: as that key)
  ME_IGNORE = 32,
  ME_DATA = 33,  // the key is text
  ME_TOGGLEWRAP = 34,
  ME_TOGGLESCROLL = 35,
};

// Called with the mode, the cursor's display line (from 1) and column
// (from 0). ME_INIT at the start (again until it answers ME_DEFAULT),
// ME_IDLE whenever no key is waiting, ME_UNKEY / ME_UNKEYX (text unchanged
// / changed) for Esc, Ctrl-W, Ctrl-Y, Ctrl-T, Ins and every key the editor
// has no use for.
using MemoFunc = std::function<int(int mode, int line, int col)>;

// Edits (edit true) or shows the text in the window rows top..bottom,
// columns left..right, wrapping lines at line_length columns (0: the
// window's width) on the screen only. Ctrl-W ends and returns the edited
// text, Esc ends and returns the text as it came; LASTKEY() tells which.
// Line ends are kept as they came (CR LF or LF, per line); new ones take
// the text's first kind. Keys: the arrows, Ctrl-Left/Right by words, Home,
// End, PgUp, PgDn, Ctrl-Home and Ctrl-PgUp (start of the text), Ctrl-PgDn
// (end), Enter, Backspace, Del, Tab (blanks to the next tab stop), Ctrl-Y
// (delete the line), Ctrl-T (delete the word), Ins. In view mode the text
// does not change and Enter goes to the start of the next line. Keys with
// a SETKEY action run it.
std::string MEMOEDIT(std::string_view text, int top = 0, int left = 0, int bottom = 24,
                     int right = 79, bool edit = true, const MemoFunc& func = nullptr,
                     int line_length = 0, int tab = 4);

// How Esc leaves a changed text (MemoOptions::on_leave).
enum class MemoLeave { kSave, kDrop, kStay };

// What the file editor adds to the plain editor.
struct MemoOptions {
  // A status line on this row (-1: none) with the name, whether the text
  // was changed, the line and column and Ins or Ovr; F7 asks there for a
  // text to find, Shift-F7 and Ctrl-L find it again.
  int status_row = -1;
  std::string name;  // CP437
  // Asked when Esc would leave a changed text: leave saving it, leave
  // without, or edit on. Without it Esc leaves without saving.
  std::function<MemoLeave()> on_leave;
};

// The same editor on a text held by the caller, changed in place (a large
// file is then in memory once): true when Ctrl-W ended it (or the answer
// to on_leave was to save), false for Esc, the edits kept in text either
// way. Besides the keys above: Ctrl-End goes to the end of the text, and
// Ctrl-U or Alt-Backspace take the last changes back one by one. A text
// of UTF-8 (text.utf8) takes every character typed; one of CP437 only
// those CP437 has.
bool MEMOEDIT(MemoText& text, int top, int left, int bottom, int right, bool edit = true,
              const MemoFunc& func = nullptr, int line_length = 0, int tab = 4,
              const MemoOptions& options = {});

}  // namespace bx
