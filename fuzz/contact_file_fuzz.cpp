// Fuzz target: an address book file from any bytes. The vCard and CSV
// readers, and the writers over what they read, must end in contacts or a
// reason, never in a crash; a CSV record written is read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact_values.h"
#include "contacts/csv.h"
#include "platform/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::vector<std::string> fields = {"NAME", "COMPANY", "ADDRESS",   "CITY",
                                                  "ST",   "ZIPCODE", "HOMEPHONE", "NOTES"};
  for (const bx::ContactList& list :
       {bx::contacts_from_vcard(text), bx::contacts_from_csv(text, fields)}) {
    for (const bx::ContactValues& c : list.contacts) {
      bx::vcard_of(c);
      for (const auto& [field, value] : c.values) bx::utf8_to_cp437_exact(value);
      std::vector<std::string> want;
      for (const auto& f : fields) want.push_back(c.get(f));
      bx::CsvText back = bx::parse_csv(bx::csv_of(c, fields));
      if (back.records.size() != 1 || back.records[0].fields != want) __builtin_trap();
    }
  }
  return 0;
}
