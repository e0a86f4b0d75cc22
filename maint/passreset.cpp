#include "maint/passreset.h"

#include <istream>
#include <ostream>
#include <vector>

#include "core/menutable.h"
#include "platform/cp437.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

// The entry as the question names it.
std::string described() {
  std::string name = cp437_to_utf8(ALLTRIM(FIELDGET("SHORT")));
  std::string menu = cp437_to_utf8(ALLTRIM(FIELDGET("MENU")));
  if (menu == MAIN_MENU) return "the category \"" + name + "\"";
  return "the program \"" + name + "\" in " + menu;
}

bool confirmed(std::istream& in) {
  std::string answer;
  if (!std::getline(in, answer)) return false;
  answer = ALLTRIM(answer);
  return answer == "y" || answer == "Y" || UPPER(answer) == "YES";
}

int clear_in_table(const std::string& key, std::istream& in, std::ostream& out, std::ostream& err) {
  DBSELECTAR(1);
  if (!DBUSEAREA(false, MENU_TABLE)) {
    err << "braxolin: " << MENU_TABLE << " is in use by another program\n";
    return 1;
  }
  std::vector<long> rows;
  for (DBGOTOP(); !DBEOF(); DBSKIP(1))
    if (!DELETED() && CAT_KEY(FIELDGET("SHORT")) == key && !EMPTY(FIELDGET("PASS")))
      rows.push_back(RECNO());
  if (rows.empty()) {
    err << "braxolin: no entry of that name has a password\n";
    return 1;
  }
  int removed = 0;
  for (long recno : rows) {
    DBGOTO(recno);
    out << "Remove the password of " << described() << "? (y/N) " << std::flush;
    if (!confirmed(in)) continue;
    FIELDPUT("PASS", "");
    ++removed;
  }
  DBCOMMIT();
  if (removed == 0)
    out << "Nothing changed.\n";
  else
    out << "Password removed. A new one can be set with F10 on the entry.\n";
  return 0;
}

}  // namespace

int CLEAR_PASSWORD(const std::string& name, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  Proc p("CLEAR_PASSWORD");
  if (!FILE(MENU_TABLE)) {
    err << "braxolin: there is no " << MENU_TABLE << " here; run this in Braxolin's directory\n";
    return 1;
  }
  // The menu running in this directory would write the table back over the
  // change.
  if (!DIR_LOCK()) {
    err << "braxolin: Braxolin is running in this directory; quit it first\n";
    return 1;
  }
  int status = clear_in_table(CAT_KEY(utf8_to_cp437(name)), in, out, err);
  DBCLOSEALL();
  DIR_UNLOCK();
  return status;
}

}  // namespace bx
