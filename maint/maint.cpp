#include "maint/maint.h"

#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/menutable.h"
#include "core/shared.h"
#include "maint/changer.h"
#include "maint/help.h"
#include "maint/sysconfig.h"
#include "native/mouse.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr int kMaxEntries = 18;

// A click on one of the box's lines 3 to 7 gives its key.
void register_hot_spots(const std::vector<std::string>& lines) {
  const int keys[] = {'A', 'D', 'E', 'S', K_ESC};
  BoxText at = box_text_at(lines);
  for (int i = 0; i < 5; ++i) KEYS((at.row + 2 + i) * 80 + at.col, 20, keys[i]);
}

int wait_for_choice(int context) {
  HelpContext help_context(context);
  int key;
  while ((key = INKEY(0)) == K_F1) HELP();
  return key;
}

void add_entry(bool category_box, bool same_menu) {
  HelpContext help_context(917);
  bool room = static_cast<int>(G.MENULEV.size()) < kMaxEntries;
  if (category_box) {
    if (room)
      CHANGER(CH_ADD, true);
    else
      BOXER("All Categories are used!");
  } else {
    // An empty category: the menu shown is still the main menu, whose
    // count says nothing about the category's programs.
    bool empty_category = ALLTRIM(FIELDGET("MENU")) != G.CMD_LINE2;
    if (room || empty_category)
      CHANGER(CH_ADD, same_menu);
    else
      BOXER("All Programs are used!");
  }
}

}  // namespace

void MAINT(int recno, bool same_menu) {
  Proc p("MAINT");
  DBGOTO(recno);
  bool category_box = ALLTRIM(FIELDGET("MENU")) == MAIN_MENU && same_menu;

  std::vector<std::string> lines;
  if (category_box)
    lines = {"Category Maintenance", " ",
             "[A]dd new Category",   "[D]elete Category",
             "[E]dit Category",      "[S]ystem Config",
             "ESCAPE to Cancel"};
  else
    lines = {"Program Maintenance ", " ",
             "[A]dd new Program",    "[D]elete Program",
             "[E]dit Program",       "[S]ystem Config",
             "ESCAPE to Cancel"};
  int key;
  {
    ScreenKept kept;
    BOXER(lines, G.POPBOXFORE, G.POPBOXBACK, false);
    if (G.MOUSE) {
      register_hot_spots(lines);
      CR_ON();
    }
    key = wait_for_choice(category_box ? 903 : 904);
    if (G.MOUSE) CR_OFF();
  }

  switch (key) {
    case 'A':
    case 'a':
      add_entry(category_box, same_menu);
      break;
    case 'D':
    case 'd':
      CHANGER(CH_DELETE, same_menu);
      break;
    case 'E':
    case 'e':
      CHANGER(CH_EDIT, same_menu);
      break;
    case 'S':
    case 's':
      SYSCONFIG();
      break;
    default:
      break;
  }
  DBGOTOP();
}

}  // namespace bx
