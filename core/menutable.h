#pragma once
// The menu table BRAXOLIN.DEF and its index BRAXOLIN.PTR (on MENU). A row
// whose trimmed MENU is "MAIN MENU" is a category, shown on the main menu;
// any other row is a program, whose MENU holds the key of its category (the
// category's button name, trimmed and upper-cased). The table stays open
// in work area 1 for the whole run.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables.h"

namespace bx {

inline constexpr const char* MENU_TABLE = "BRAXOLIN.DEF";
inline constexpr const char* MENU_INDEX = "BRAXOLIN.PTR";
inline constexpr const char* MAIN_MENU = "MAIN MENU";

// MENU C16, SHORT C16, LONG C46, PASS C8, EXEC C128, CLINE C128, P C1.
const DbStruct& MENU_STRUCT();

struct MenuRow {
  const char* menu;
  const char* short_name;
  const char* exec;
  const char* cline;
  const char* long_text;
  const char* p;
};
// The rows of a new menu table, in order.
const std::vector<MenuRow>& MENU_ROWS();

// Creates BRAXOLIN.DEF with the default rows, closes all tables and erases
// BRAXOLIN.PTR, so that the next opening builds a fresh index.
void MENU_MAKE();
// Opens BRAXOLIN.DEF exclusively in work area 1 with its index (built when
// missing, stale or damaged; kept in memory, with a box saying so, when a
// full disk keeps it from being written) and goes to the first row. False when the
// error handler settled a failure (the table is in use elsewhere).
bool MENU_OPEN();
// The key of a category: its button name trimmed and in upper case.
std::string CAT_KEY(std::string_view short_name);
// Shows one menu: the rows whose trimmed MENU is the key, in index order,
// from the first.
void SET_MENU(const std::string& key);

}  // namespace bx
