#include "maint/changer.h"

#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/form_keys.h"
#include "core/menutable.h"
#include "core/password.h"
#include "core/shared.h"
#include "maint/boxes.h"
#include "maint/path_field.h"
#include "runtime/error.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"
#include "runtime/tables.h"

namespace bx {
namespace {

// The working values of one row while the form is open.
struct Entry {
  std::string short_name = SPACE(16);
  std::string long_text = SPACE(46);
  std::string pass = SPACE(8);
  std::string exec = SPACE(128);
  std::string cline = SPACE(128);
  std::string p = "N";
};

// An existing password is never turned back into text: the field holds
// these characters, which the field itself refuses (letters only) and the
// mask shows as stars. As long as one of them is left the user has not
// typed a new password, and the stored one stays.
constexpr char kKept = '#';

Entry read_row() {
  Entry e;
  e.short_name = FIELDGET("SHORT");
  e.long_text = FIELDGET("LONG");
  // A damaged password (not one the system made) is not kept: the field
  // starts empty, and what the user types there is the new password.
  std::string pass = ALLTRIM(FIELDGET("PASS"));
  e.pass = PASS_DAMAGED(pass) ? SPACE(8) : PADR(std::string(pass.size(), kKept), 8);
  e.exec = FIELDGET("EXEC");
  e.cline = FIELDGET("CLINE");
  e.p = FIELDGET("P");
  return e;
}

// The stored form of the password field as the user left it.
std::string stored_pass(const std::string& field, const std::string& stored) {
  if (field.find(kKept) != std::string::npos) return stored;
  return CODE(ALLTRIM(field));
}

// A category's name and its (blank) command fields stay as they are in an
// edit.
void write_row(const Entry& e, bool all_fields, const std::string& old_pass) {
  if (all_fields) {
    FIELDPUT("SHORT", e.short_name);
    FIELDPUT("EXEC", e.exec);
    FIELDPUT("CLINE", e.cline);
    FIELDPUT("P", e.p);
  }
  FIELDPUT("LONG", e.long_text);
  FIELDPUT("PASS", stored_pass(e.pass, old_pass));
}

struct Header {
  const char* text;
  int help;
};

Header header_of(bool add, bool program) {
  if (add)
    return program ? Header{"     Add new Program, Escape abort, F10 save", 912}
                   : Header{"     Add new Category, Escape abort, F10 save", 911};
  return program ? Header{"      Edit Program, Escape abort, F10 save", 916}
                 : Header{"      Edit Category, Escape abort, F10 save", 915};
}

// Runs the form over e; true when it ended with something to save.
bool run_form(Entry& e, bool add, bool program) {
  const std::string box = G.POPBOXFORE + "/" + G.POPBOXBACK;
  const std::string field =
      G.MENUFORELO + "/" + G.MENUBACKLO + "," + G.MENUFOREHI + "/" + G.MENUBACKHI;
  SHADOW(10, 16, 19, 66, 8);
  DISPBOX(9, 14, 18, 64, POP_FRAME, box);
  Header head = header_of(add, program);
  DISPOUTAT(10, 15, head.text, box);
  ReadResult r;
  {
    HelpContext help_context(head.help);
    GETLIST.clear();
    if (add || program) {
      DISPOUTAT(12, 15, "Button Name:  ", box);
      CMD_GET(12, 30, e.short_name, "SHORT", "@K", field);
    } else {
      // A category's programs are linked to it by its name: no field for it.
      DISPOUTAT(12, 15, "Button Name:   " + e.short_name, box);
    }
    DISPOUTAT(13, 15, "Description:  ", box);
    CMD_GET(13, 30, e.long_text, "LONG", "@K@S33", field);
    DISPOUTAT(14, 15, "Password:     ", box);
    CMD_GET(14, 30, e.pass, "PASS", "@K@A!", field).masked();
    if (program) {
      DISPOUTAT(15, 15, "Path/Filename:", box);
      path_field(15, 30, e.exec, "EXEC", 33, field);
      DISPOUTAT(16, 15, "Command line: ", box);
      CMD_GET(16, 30, e.cline, "CLINE", "@K@S33", field);
      DISPOUTAT(17, 15, "Pause on exit:", box);
      CMD_GET(17, 30, e.p, "P", "@!", field);
    }

    FormKeys keys;
    r = READMODAL(GETLIST);
    GETLIST.clear();
  }
  if (!r.accepted || EMPTY(e.short_name)) return false;
  return !program || !EMPTY(e.exec);
}

void add_or_edit(bool add, bool same_menu) {
  std::string target;
  if (add) target = same_menu ? ALLTRIM(FIELDGET("MENU")) : CAT_KEY(FIELDGET("SHORT"));
  bool program = (add ? target : ALLTRIM(FIELDGET("MENU"))) != MAIN_MENU;

  Entry e = add ? Entry{} : read_row();
  std::string old_pass = add ? std::string() : ALLTRIM(FIELDGET("PASS"));
  if (!run_form(e, add, program)) return;

  DbChange change;
  if (add) {
    DBCLEARFIL();
    DBAPPEND();
    FIELDPUT("MENU", target);
    // A new category keeps the blank path and command line and "N".
    write_row(e, true, old_pass);
  } else {
    write_row(e, program, old_pass);
    DBGOTOP();
  }
  change.commit();
  DBCOMMIT();
}

bool yes(int key) {
  return key == 'Y' || key == 'y';
}

bool ask(int context, const std::vector<std::string>& lines) {
  HelpContext help_context(context);
  BOXER(lines);
  return yes(LASTKEY());
}

void remove_entry() {
  std::string name = ALLTRIM(FIELDGET("SHORT"));
  bool category = ALLTRIM(FIELDGET("MENU")) == MAIN_MENU;
  if (!ask(913, {"Are you sure you wish to delete " + name + "?",
                 "Press Y to delete, any key to abort"}))
    return;
  if (category && !ask(914, {"This will delete all Programs resident within this category!",
                             "Are you absolutely sure? Press Y to delete, any key to abort"}))
    return;
  // The row, the programs of a category and the pack: one change.
  DbChange change;
  DBDELETE();
  DBCLEARFIL();
  DBGOTOP();
  // A category named "Main Menu" has the main menu's own key: its
  // "programs" are the other categories, which stay.
  if (std::string key = CAT_KEY(name); category && key != MAIN_MENU)
    DBEVAL(DBDELETE, [&key] { return ALLTRIM(FIELDGET("MENU")) == key; });
  CMD_DBPACK();
  change.commit();
  DBCOMMIT();
}

}  // namespace

void CHANGER(int mode, bool same_menu) {
  Proc p("CHANGER");
  if (mode == CH_DELETE)
    remove_entry();
  else if (mode == CH_ADD || mode == CH_EDIT)
    add_or_edit(mode == CH_ADD, same_menu);
}

}  // namespace bx
