#include "run/emptymain.h"

#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/form_keys.h"
#include "core/menutable.h"
#include "core/shared.h"
#include "run/entryform.h"
#include "run/mainscreen.h"
#include "runtime/error.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"
#include "runtime/tables.h"

namespace bx {

bool ADD_FIRST_CATEGORY() {
  Proc p("ADD_FIRST_CATEGORY");
  MAIN_FRAME(MAIN_MENU);
  // Box lines 3 and 4 hold the fields behind their labels.
  const std::vector<std::string> lines = {PADR("The Main Menu holds no Categories.", 48),
                                          " ",
                                          "Button Name:",
                                          "Description:",
                                          " ",
                                          "Enter saves, Escape leaves"};
  BOXER(lines, "", "", false);
  BoxText at = box_text_at(lines);
  std::string name = SPACE(16);
  std::string description = SPACE(46);
  HelpContext help_context(911);
  GETLIST.clear();
  CMD_GET(at.row + 2, at.col + 15, name, "SHORT", "@K", entry_colours());
  CMD_GET(at.row + 3, at.col + 15, description, "LONG", "@KS33", entry_colours());
  ReadResult r;
  {
    FormKeys keys;
    r = read_entry();
  }
  if (!r.accepted) return false;
  if (ALLTRIM(name).empty()) return true;
  DBCLEARFIL();
  DbChange change;
  DBAPPEND();
  FIELDPUT("MENU", MAIN_MENU);
  FIELDPUT("SHORT", name);
  FIELDPUT("LONG", description);
  FIELDPUT("P", "N");
  change.commit();
  DBCOMMIT();
  return true;
}

}  // namespace bx
