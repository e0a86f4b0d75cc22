#include "run/mainloop.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/batchfiles.h"
#include "core/dialogs.h"
#include "core/menutable.h"
#include "core/password.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "files/shell.h"
#include "files/tree.h"
#include "maint/maint.h"
#include "native/mouse.h"
#include "run/emptymain.h"
#include "run/entryform.h"
#include "run/launch.h"
#include "run/mainscreen.h"
#include "runtime/error.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

struct Row {
  std::string menu, short_name, long_text, pass, exec, cline, p;
  long recno = 0;
};

// The rows of the filtered table in index order, from the current one.
std::vector<Row> menu_rows() {
  std::vector<Row> rows;
  for (; !DBEOF(); DBSKIP()) {
    rows.push_back({FIELDGET("MENU"), FIELDGET("SHORT"), FIELDGET("LONG"), FIELDGET("PASS"),
                    FIELDGET("EXEC"), FIELDGET("CLINE"), FIELDGET("P"), RECNO()});
  }
  return rows;
}

// Draws the menu and fills the lists of the main screen, one element per
// button. Rows that would lie below the screen get no button: they can be
// neither seen nor chosen, and show up once the menu is shortened.
void draw_menu(const std::vector<Row>& rows) {
  int n = std::min(static_cast<int>(rows.size()), kMaxButtons);
  for (auto* list : {&G.MENULEV, &G.MENUNAME, &G.MENUITEM, &G.MENUCMD, &G.MENUPASS, &G.MENUPS})
    list->clear();
  G.MENUNUM.clear();
  DISPBEGIN();
  MAIN_FRAME(G.CMD_LINE2);
  for (int i = 0; i < n; ++i) {
    const Row& r = rows[static_cast<size_t>(i)];
    MAIN_BUTTON(i + 1, n, r.short_name, r.long_text);
    G.MENULEV.push_back(ALLTRIM(r.menu));
    G.MENUNAME.push_back(CAT_KEY(r.short_name));
    G.MENUITEM.push_back(ALLTRIM(r.exec));
    G.MENUCMD.push_back(ALLTRIM(r.cline));
    G.MENUNUM.push_back(static_cast<int>(r.recno));
    G.MENUPASS.push_back(ALLTRIM(r.pass));
    G.MENUPS.push_back(r.p);
  }
  DISPEND();
}

// The category row of a key: the button that led here when it still is
// that category (maintenance may have packed the table since), else the
// first category row with the key; 0 when there is none (a key from the
// command line that no category has).
long category_row(const std::string& key) {
  auto is_category = [&key](long recno) {
    DBGOTO(recno);
    return !DBEOF() && !DELETED() && ALLTRIM(FIELDGET("MENU")) == MAIN_MENU &&
           CAT_KEY(FIELDGET("SHORT")) == key;
  };
  if (G.CHOICE >= 1 && G.CHOICE <= static_cast<int>(G.MENUNUM.size()) &&
      is_category(G.MENUNUM[static_cast<size_t>(G.CHOICE - 1)]))
    return G.MENUNUM[static_cast<size_t>(G.CHOICE - 1)];
  for (long recno = 1; recno <= LASTREC(); ++recno)
    if (is_category(recno)) return recno;
  return 0;
}

// A category without programs: say so and offer program maintenance for
// the category, where its first program can be added.
void empty_category() {
  {
    HelpContext help_context(906);
    BOXER("No Programs within Category!");
  }
  if (long recno = category_row(G.CMD_LINE2)) MAINT(static_cast<int>(recno), false);
}

void quit_question() {
  {
    HelpContext help_context(910);
    BOXER("Press Y to Quit, any key to continue");
  }
  if (LASTKEY() == 'Y' || LASTKEY() == 'y') ALL_QUIT();
}

// A stored password that is not one of the system's (another program wrote
// it) matches nothing, so it would lock its entry for good: the user is
// told, and on Y goes to maintenance, where the entry editor takes a new
// password. True when maintenance is to open.
bool damaged_password() {
  {
    HelpContext help_context(909);
    BOXER(std::vector<std::string>{"The stored password of this entry is damaged!",
                                   "Press Y to set a new one, any key to abort"});
  }
  if (LASTKEY() != 'Y' && LASTKEY() != 'y') return false;
  G.MAINTF = 1;
  return true;
}

// Asks for the password of button i; true when it matches. Esc gives up
// without a message.
bool password_ok(size_t i) {
  if (PASS_DAMAGED(G.MENUPASS[i])) return damaged_password();
  G.MPASS = SPACE(8);
  const std::string prompt = "Enter password:         ";
  BOXER(prompt, "", "", false);
  BoxText at = box_text_at(prompt);
  ReadResult r;
  {
    HelpContext help_context(908);
    GETLIST.clear();
    CMD_GET(at.row, at.col + 16, G.MPASS, "MPASS", "@A!", entry_colours()).masked();
    r = read_entry();
  }
  if (!r.accepted) return false;
  if (PASS_OK(ALLTRIM(G.MPASS), G.MENUPASS[i])) return true;
  HelpContext help_context(909);
  BOXER("Invalid password entered! Press any key ...");
  return false;
}

// Runs the buttons drawn by draw_menu from G.CHOICE; G.CHOICE becomes the
// chosen one, 0 for Esc.
void run_menu() {
  G.CLFLAG = true;
  G.TABFLAG = false;
  if (G.MOUSE) CR_ON();
  {
    HelpContext help_context(902);
    PRTO(&G.CHOICE, "CHOICE");
  }
  if (G.MOUSE) CR_OFF();
}

}  // namespace

void MAIN_LOOP() {
  Proc p("MAIN_LOOP");
  // The start button of the command line holds for the first menu shown;
  // every later one starts on its first button.
  bool first_menu = true;
  for (;;) {
    CLEAR_TYPEAHEAD();
    DBSELECTAR(1);
    DBCOMMIT();

    if (G.CMD_LINE2 == "INTERNAL 02") {
      G.CMD_LINE2 = MAIN_MENU;
      // Back from a program the file handler ran: the browser opens where
      // it was.
      if (const char* at = std::getenv(BROWSE_VARIABLE)) resume_browser(at);
      SHELL();
      continue;
    }

    SET_MENU(G.CMD_LINE2);
    if (DBEOF()) {
      if (G.CMD_LINE2 == MAIN_MENU) {
        if (!ADD_FIRST_CATEGORY()) quit_question();
        continue;
      }
      empty_category();
      G.CMD_LINE2 = MAIN_MENU;
      G.CHOICE = 1;
      continue;
    }

    if (!first_menu) G.CHOICE = 1;
    first_menu = false;
    draw_menu(menu_rows());
    run_menu();

    size_t i = static_cast<size_t>(G.CHOICE - 1);
    if (G.CHOICE != 0 && !G.MENUPASS[i].empty() && !password_ok(i)) {
      G.MAINTF = 0;
      continue;
    }
    if (G.MAINTF != 0) {
      G.MAINTF = 0;
      if (G.CHOICE == 0) continue;
      DBCLEARFIL();
      DBGOTOP();
      MAINT(G.MENUNUM[i]);
      continue;
    }
    if (G.CHOICE == 0) {
      if (G.CMD_LINE2 != MAIN_MENU) {
        G.CHOICE = 1;
        G.CMD_LINE2 = MAIN_MENU;
      } else {
        quit_question();
      }
      continue;
    }
    if (G.MENULEV[i] == MAIN_MENU) {
      G.CMD_LINE2 = G.MENUNAME[i];
      continue;
    }
    LAUNCH();
  }
}

}  // namespace bx
