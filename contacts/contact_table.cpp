#include "contacts/contact_table.h"

namespace bx {

const CardTable& contact_table() {
  static const CardTable table = {"CONTACT.DBF",
                                  {{"NAME", 'C', 30, 0},
                                   {"COMPANY", 'C', 30, 0},
                                   {"ADDRESS", 'C', 30, 0},
                                   {"CITY", 'C', 30, 0},
                                   {"ST", 'C', 2, 0},
                                   {"ZIPCODE", 'C', 10, 0},
                                   {"HOMEPHONE", 'C', 12, 0},
                                   {"WORKPHONE", 'C', 12, 0},
                                   {"FAXPHONE", 'C', 12, 0},
                                   {"PAGER", 'C', 12, 0},
                                   {"NOTES", 'C', 30, 0}},
                                  "CONTACT.NAM",
                                  "NAME"};
  return table;
}

}  // namespace bx
