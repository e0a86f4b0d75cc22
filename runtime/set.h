#pragma once
// The switches of the runtime that a program sets for its whole run, in the
// xBase manner: SET(Set::DELETED, true) hides rows marked deleted.
namespace bx {

enum class Set {
  EXACT,       // exact string comparison
  DELETED,     // rows marked deleted are hidden
  WRAP,        // menus wrap from the last item to the first
  ESCAPE,      // Esc ends data entry
  CONFIRM,     // a full field needs Enter (off: it moves on by itself)
  BELL,        // a bell at the end of a field
  SCOREBOARD,  // status indicators on the top row
  INSERT,      // insert mode of data entry
};

bool SET(Set which);
// Sets a switch; returns its former value.
bool SET(Set which, bool on);

}  // namespace bx
