#pragma once
// A main menu without categories (the last one deleted, or a table emptied
// by other means) cannot offer a button to maintain: the main screen asks
// for a first category instead.
namespace bx {

// Shows the empty main menu with a form for the name and description of a
// new category and appends it when a name was given. False when the form
// was left with Esc.
bool ADD_FIRST_CATEGORY();

}  // namespace bx
