#pragma once
// Entry forms: fields placed with CMD_GET on the form list GETLIST, then
// read with READMODAL. A screen writes
//
//   GETLIST.clear();
//   CMD_GET(12, 30, name, "NAME", "@K", color);
//   CMD_GET(15, 30, path, "PATH", "@!@S33", color, no_blank, open_picker);
//   ReadResult r = READMODAL(GETLIST);
//   GETLIST.clear();
//
// Each field edits a std::string by reference, keeps its width and, with a
// template, its fixed characters. A field's variable is written when the
// cursor leaves the field; Esc drops what was typed into the field being
// edited, while fields already left keep their new values.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

// An entry condition (false: the cursor passes the field by) or an exit
// check (false: the cursor stays in the field). Both run with the field's
// variable holding its current value.
using GetCheck = std::function<bool()>;

struct Get {
  int row = 0;
  int col = 0;
  std::string* var = nullptr;
  std::string name;
  std::string picture;
  // "unselected,enhanced"; one pair serves for both; empty: the unselected
  // and enhanced colours of SETCOLOR.
  std::string color;
  GetCheck valid;
  GetCheck when;
  // Non-zero: every character that is not a blank shows as this character
  // (password fields). Text that cannot be seen is not edited in part: the
  // first typed character replaces it, wherever the cursor was moved.
  char mask = 0;

  Get& masked(char shown = '*') {
    mask = shown;
    return *this;
  }
};

using GetList = std::vector<Get>;

// The form list that CMD_GET appends to.
inline GetList GETLIST;

// Places a field on GETLIST and shows it in its unselected colour. The
// returned field may be adjusted before the form is read
// (CMD_GET(...).masked()).
Get& CMD_GET(int row, int col, std::string& var, std::string_view name,
             std::string_view picture = {}, std::string_view color = {}, GetCheck valid = {},
             GetCheck when = {});

struct ReadResult {
  bool accepted = true;  // the form did not end with Esc
  bool updated = false;  // some variable took a new value
  int key = 0;           // the key that ended the form (LASTKEY())
};

// Reads the fields in order until the form ends. Keys:
// Up / Shift-Tab and Down / Tab / Enter move between fields (Up and Down
// stay at the first and last field; Enter on the last field ends the form),
// PgDn, PgUp and Ctrl-W end it keeping the input, Esc ends it dropping the
// field in edit (only while the runtime's "escape" switch is on), Ctrl-Home
// goes to the first field; Left, Right, Home, End, Ctrl-Left, Ctrl-Right,
// Backspace, Del, Ctrl-T and Ctrl-Y edit inside the field; Ins toggles
// insert mode (or runs the action bound to it). A field filled to its last
// position moves on unless the runtime's "confirm" switch is on; the last
// field keeps the cursor, so that a form never ends by itself. Keys with a
// SETKEY action run that action instead.
ReadResult READMODAL(const GetList& list);

}  // namespace bx
