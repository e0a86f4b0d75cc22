#pragma once
namespace bx {
// The maintenance box for the menu table row recno: category or program
// maintenance, the entry editor and the system configuration. same_menu is
// false when the main screen opened an empty category.
void MAINT(int recno, bool same_menu = true);
}  // namespace bx
