#include "contacts/lab.h"

#include "contacts/cardscreen.h"
#include "contacts/labeldef.h"
#include "contacts/labelform.h"
#include "contacts/maker.h"
#include "contacts/sheetprint.h"
#include "core/dialogs.h"
#include "core/shared.h"
#include "platform/keys.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

const char* const kLabelFile = "LABEL.LBL";

void draw_record() {
  const std::string c = box_color();
  DISPOUTAT(11, 24, FIELDGET("NAME"), c);
  DISPOUTAT(12, 24, FIELDGET("ADDRESS"), c);
  DISPOUTAT(13, 24, FIELDGET("CITY"), c);
  DISPOUTAT(14, 24, FIELDGET("ST") + " " + FIELDGET("ZIPCODE"), c);
  DISPOUTAT(15, 24, FIELDGET("COUNTRY"), c);
}

// The label type: 1, 2 or 3 across, then the sheets (4 the first), 0 for
// Esc.
int pick_label_type() {
  draw_card_box(16, 30, 22, 52);
  DISPOUTAT(17, 32, "Select label type:", box_color());
  HelpContext help_context(307);
  std::string former = SETCOLOR(box_color() + "," + field_color());
  std::vector<std::string> types = {"3 1/2 x 15/16 by 1", "3 1/2 x 15/16 by 2",
                                    "3 1/2 x 15/16 by 3"};
  for (const auto& sheet : sheet_layouts()) types.push_back(sheet.name);
  // Arrows beside the window tell that more types lie above or below it.
  const int count = static_cast<int>(types.size());
  auto marks = [count](int mode, int item, int row) {
    int first = item - row;  // the item in the window's first row
    DISPOUTAT(18, 51, first > 1 ? CHR(0x18) : " ", box_color());
    DISPOUTAT(20, 51, first + 2 < count ? CHR(0x19) : " ", box_color());
    if (mode != AC_EXCEPT) return static_cast<int>(AC_CONT);
    int key = LASTKEY();
    if (key == K_ENTER) return static_cast<int>(AC_SELECT);
    if (key == K_ESC || key == K_LEFT || key == K_RIGHT) return static_cast<int>(AC_ABORT);
    return static_cast<int>(AC_GOTO);
  };
  int across = ACHOICE(18, 32, 20, 50, types, true, marks);
  SETCOLOR(former);
  return across;
}

void print_labels() {
  int across = pick_label_type();
  if (across == 0) return;
  if (across > 3) {
    print_label_sheet(sheet_layouts()[static_cast<size_t>(across - 4)]);
    return;
  }
  SCROLL();
  SETPOS(0, 0);
  DBGOTOP();
  if (!ISPRINTER()) {
    HelpContext help_context(110);
    BOXER("Printer is not ready!");
    return;
  }
  // A definition that could not be written whole is not printed from.
  if (!write_label_definition(kLabelFile, across)) {
    BOXER("Error creating label def. file!");
    return;
  }
  {
    // The definition exists only during one printing, also when a printer
    // error ends the run from inside it.
    struct EraseAfterPrinting {
      ~EraseAfterPrinting() { FERASE(kLabelFile); }
    } erase;
    LABEL_FORM(kLabelFile, [] { return INKEY() != K_ESC; });
  }
  DBGOTOP();
}

void command(int key) {
  if (key == 'L' || key == 'l') print_labels();
}

CardScreen label_screen() {
  return CardScreen{
      .table = {"LABELS.DBF",
                {{"NAME", 'C', 30, 0},
                 {"ADDRESS", 'C', 30, 0},
                 {"CITY", 'C', 30, 0},
                 {"ST", 'C', 2, 0},
                 {"ZIPCODE", 'C', 10, 0},
                 {"COUNTRY", 'C', 30, 0}},
                "LABELS.NTX",
                "ZIPCODE"},
      .sample = {{"NAME", maker::kName},
                 {"ADDRESS", maker::kAddress},
                 {"CITY", maker::kCity},
                 {"ST", maker::kState},
                 {"ZIPCODE", maker::kZip},
                 {"COUNTRY", "U.S.A."}},
      .title = "Label Manager",
      .top = 10,
      .left = 19,
      .bottom = 16,
      .right = 59,
      .draw_record = draw_record,
      .command_col = 3,
      .commands = "Commands: Add Edit Delete Search Next(PgDn) Previous(PgUp) Labels Quit",
      .hot_words = {{13, "Add"},
                    {17, "Edit"},
                    {22, "Delete"},
                    {29, "Search"},
                    {36, "Next(PgDn)"},
                    {47, "Previous(PgUp)"},
                    {62, "Labels"},
                    {69, "Quit"}},
      .form = {{"", 11, 24, ""},
               {"", 12, 24, ""},
               {"", 13, 24, ""},
               {"", 14, 24, "@!"},
               {"", 14, 27, ""},
               {"", 15, 24, ""}},
      .footer_col = 13,
      .footer_before = 16,
      .footer_after = 29,
      .help = 301,
      .search = {"Enter partial NAME to search for:", "@!", 305, 306, {"NAME"}},
      .command = command,
  };
}

}  // namespace

void LAB() {
  Proc p("LAB");
  run_card_screen(label_screen());
}

}  // namespace bx
