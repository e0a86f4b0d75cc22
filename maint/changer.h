#pragma once
namespace bx {

enum ChangerMode { CH_ADD = 1, CH_DELETE = 2, CH_EDIT = 3 };

// The entry editor: adds, deletes or edits a row of the menu table. The
// current row is the one to delete or edit, or, for an add, the one whose
// menu the new entry joins; same_menu false means that row is a category
// with no programs yet, which the new entry becomes the first program of.
// Deleting a category deletes its programs too. The table is committed
// after every change; an abandoned form writes nothing.
void CHANGER(int mode, bool same_menu = true);

}  // namespace bx
