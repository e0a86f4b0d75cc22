#include "core/menutable.h"

#include <algorithm>

#include "core/dialogs.h"
#include "platform/hostfile.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"

namespace bx {

const DbStruct& MENU_STRUCT() {
  static const DbStruct s = {{"MENU", 'C', 16, 0}, {"SHORT", 'C', 16, 0}, {"LONG", 'C', 46, 0},
                             {"PASS", 'C', 8, 0},  {"EXEC", 'C', 128, 0}, {"CLINE", 'C', 128, 0},
                             {"P", 'C', 1, 0}};
  return s;
}

const std::vector<MenuRow>& MENU_ROWS() {
  static const std::vector<MenuRow> rows = {
      {"MAIN MENU", "DOS Utilities", "", "", "DOS and File management utilities", "N"},
      {"DOS UTILITIES", "File Handler", "INTERNAL", "02", "DOS Shell and File Manager", "N"},
      {"DOS UTILITIES", "C> Prompt", "INTERNAL", "09", "True DOS C> prompt", "Y"},
      {"MAIN MENU", "DOS Functions", "", "", "Functions performed by DOS", "N"},
      {"DOS FUNCTIONS", "CHKDSK", "CHKDSK", "C:$PROMPT",
       "Check integrity of drive, e.g. A: or C:", "Y"},
      {"DOS FUNCTIONS", "DATE", "DATE", "", "Set the system date", "N"},
      {"DOS FUNCTIONS", "DEBUG", "DEBUG", "$PROMPT", "Run the DOS Debug program", "Y"},
      {"DOS FUNCTIONS", "DISKCOMP", "DISKCOMP", "A: A:$PROMPT",
       "Compare diskettes, e.g. A: B: or A: A:", "N"},
      {"DOS FUNCTIONS", "DISKCOPY", "DISKCOPY", "A: A:$PROMPT",
       "Copy diskette to another, e.g. A: B: or A: A:", "N"},
      {"DOS FUNCTIONS", "FORMAT", "FORMAT", "A:$PROMPT", "Format diskette, e.g. A: or B:", "N"},
      {"DOS FUNCTIONS", "MIRROR", "MIRROR", "C:$PROMPT",
       "Saves FAT information on drive, e.g. C: or D:", "Y"},
      {"DOS FUNCTIONS", "TIME", "TIME", "", "Set the system time", "Y"},
      {"DOS FUNCTIONS", "TREE", "TREE", "C:\\$PROMPT",
       "Show all directories on drive, e.g. C:\\ or A:\\", "Y"},
      {"MAIN MENU", "Utilities", "", "", "Several internal utility programs", "N"},
      {"UTILITIES", "Screen Blanker", "INTERNAL", "01", "Screen Saver prevents display burn-in",
       "N"},
      {"UTILITIES", "Contact Manager", "INTERNAL", "04", "Address and phone book", "N"},
      {"UTILITIES", "Label Manager", "INTERNAL", "05", "Label printer and mailing list manager",
       "N"},
      {"MAIN MENU", "Tutorial", "", "", "Tutorial Slide Show about using Braxolin", "N"},
      {"TUTORIAL", "Tutorial", "BXDEMO.EXE", "", "Tutorial Slide Show about using Braxolin", "N"},
  };
  return rows;
}

void MENU_MAKE() {
  if (!DBCREATE(MENU_TABLE, MENU_STRUCT())) return;
  if (DBUSEAREA(false, MENU_TABLE)) {
    DbChange change;
    for (const auto& r : MENU_ROWS()) {
      DBAPPEND();
      FIELDPUT("MENU", r.menu);
      FIELDPUT("SHORT", r.short_name);
      FIELDPUT("EXEC", r.exec);
      FIELDPUT("CLINE", r.cline);
      FIELDPUT("LONG", r.long_text);
      FIELDPUT("P", r.p);
    }
    change.commit();
  }
  DBCLOSEALL();
  FERASE(MENU_INDEX);
}

namespace {

// Builds the index. On a full disk it cannot be written: the menu then
// runs with it in memory (it is rebuilt at every fresh start anyway), and
// the user is told once, here: later writes of the index fail quietly.
void create_index() {
  bool disk_full = false;
  {
    ErrorCatch full([](const ErrorRecord& r) {
      return r.gencode == EG_CREATE && r.oscode == bx::DOS_DISK_FULL;
    });
    DBCREATEIN(MENU_INDEX, "MENU");
    disk_full = full.caught().has_value();
  }
  if (disk_full)
    BOXER(std::vector<std::string>{"The disk is full: the menu index BRAXOLIN.PTR",
                                   "cannot be written, so the menu runs without it."});
}

// What keeps the open table from being a menu table ("" when nothing): a
// table of another shape would end the run at its first missing field.
std::string wrong_shape() {
  DbStruct have = DBSTRUCT();
  for (const auto& want : MENU_STRUCT()) {
    auto it = std::find_if(have.begin(), have.end(),
                           [&](const DbField& f) { return UPPER(f.name) == want.name; });
    if (it == have.end()) return "field " + want.name + " is missing";
    if (it->type != 'C') return "field " + want.name + " is not a character field";
  }
  return {};
}

}  // namespace

bool MENU_OPEN() {
  DBSELECTAR(1);
  if (!DBUSEAREA(false, MENU_TABLE)) return false;
  if (std::string why = wrong_shape(); !why.empty()) {
    DBCLOSEARE();
    ErrorRecord r;
    r.gencode = EG_CORRUPTION;
    r.subsystem = "DBF";
    r.subcode = 1012;
    r.description = std::string(MENU_TABLE) + " is not a menu table: " + why;
    r.filename = MENU_TABLE;
    r.operation = "USE";
    raise_error(r);
    return false;
  }
  if (FILE(MENU_INDEX))
    DBSETINDEX(MENU_INDEX, "MENU");
  else
    create_index();
  DBGOTOP();
  return true;
}

std::string CAT_KEY(std::string_view short_name) {
  return UPPER(ALLTRIM(short_name));
}

void SET_MENU(const std::string& key) {
  DBSETFILTE([key] { return ALLTRIM(FIELDGET("MENU")) == key; });
  DBGOTOP();
}

}  // namespace bx
