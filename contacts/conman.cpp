#include "contacts/conman.h"

#include "contacts/cardscreen.h"
#include "contacts/contact_table.h"
#include "contacts/contact_transfer.h"
#include "contacts/dialer.h"
#include "contacts/maker.h"
#include "platform/keys.h"
#include "runtime/error.h"
#include "runtime/screen.h"
#include "runtime/tables.h"

namespace bx {
namespace {

void draw_record() {
  const std::string c = box_color();
  DISPOUTAT(8, 20, "Name: " + FIELDGET("NAME"), c);
  DISPOUTAT(9, 20, "Company: " + FIELDGET("COMPANY"), c);
  DISPOUTAT(10, 20, "Address: " + FIELDGET("ADDRESS"), c);
  DISPOUTAT(11, 20, "City: " + FIELDGET("CITY"), c);
  DISPOUTAT(12, 20, "State: " + FIELDGET("ST") + " ZIP: " + FIELDGET("ZIPCODE"), c);
  DISPOUTAT(13, 20, "Home : " + FIELDGET("HOMEPHONE"), c);
  DISPOUTAT(14, 20, "Work : " + FIELDGET("WORKPHONE"), c);
  DISPOUTAT(15, 20, "FAX  : " + FIELDGET("FAXPHONE"), c);
  DISPOUTAT(16, 20, "Pager: " + FIELDGET("PAGER"), c);
  DISPOUTAT(17, 20, "Notes: " + FIELDGET("NOTES"), c);
}

void command(int key) {
  switch (key) {
    case K_HOME:
      DBGOTOP();
      break;
    case K_END:
      DBGOBOTTOM();
      break;
    case 'C':
    case 'c':
      call_contact();
      break;
    case 'I':
    case 'i':
      transfer_contacts();
      break;
    default:
      break;
  }
}

CardScreen contact_screen() {
  const std::string phone = "999-999-9999";
  const std::string blank_phone(kBlankPhone);
  return CardScreen{
      .table = contact_table(),
      .sample = {{"NAME", maker::kName},
                 {"COMPANY", "Braxolin Author"},
                 {"ADDRESS", maker::kAddress},
                 {"CITY", maker::kCity},
                 {"ST", maker::kState},
                 {"ZIPCODE", maker::kZip},
                 {"HOMEPHONE", blank_phone},
                 {"WORKPHONE", maker::kWorkPhone},
                 {"FAXPHONE", maker::kFaxPhone},
                 {"PAGER", blank_phone},
                 {"NOTES", "The author of this program"}},
      .title = "Contact Manager",
      .top = 7,
      .left = 15,
      .bottom = 18,
      .right = 65,
      .draw_record = draw_record,
      .command_col = 5,
      // I/O (import and export) fits after Quit, and the form's footer
      // still covers it.
      .commands = "Commands: Add Edit Delete Search Next(PgDn) Previous(PgUp) Call Quit I/O",
      .hot_words = {{15, "Add"},
                    {19, "Edit"},
                    {24, "Delete"},
                    {31, "Search"},
                    {38, "Next(PgDn)"},
                    {49, "Previous(PgUp)"},
                    {64, "Call"},
                    {69, "Quit"},
                    {74, "I/O"}},
      .form = {{"Name:", 8, 20, ""},
               {"Company:", 9, 20, ""},
               {"Address:", 10, 20, ""},
               {"City:", 11, 20, ""},
               {"State:", 12, 20, "@!"},
               {"ZIP:", 12, 30, ""},
               {"Home :", 13, 20, phone},
               {"Work :", 14, 20, phone},
               {"FAX  :", 15, 20, phone},
               {"Pager:", 16, 20, phone},
               {"Notes:", 17, 20, ""}},
      .footer_col = 15,
      .footer_before = 14,
      .footer_after = 24,
      .help = 201,
      .search =
          {"Enter partial string to search for:", "@K@!", 205, 206, {"NAME", "NOTES", "COMPANY"}},
      .command = command,
  };
}

}  // namespace

void CONMAN() {
  Proc p("CONMAN");
  run_card_screen(contact_screen());
}

}  // namespace bx
