#pragma once
// Import and export of contacts between the table of the current work area
// and the address books of other programs (vCard, CSV). Text crosses into
// the table's code page 437 without loss: a contact with characters that
// the table cannot hold is left out and named in the report.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

enum class ContactFormat { kVcard, kCsv };

// The format named ("vcard" or "csv", any case) or, without a name, the one
// the file's extension stands for (.vcf, .vcard, .csv); nothing when
// neither tells.
std::optional<ContactFormat> contact_format(std::string_view file, std::string_view name = {});

struct ImportReport {
  int added = 0;
  std::vector<std::string> skipped;  // "line 12 (Ann Lee): why"
  std::vector<std::string> notes;    // what was cut or left out of added ones
  std::string error;                 // the text is no such file: nothing added
};

// Appends the contacts of a UTF-8 text to the table of the current work
// area, its character fields by name. A number of ten digits (or eleven
// with a leading 1) is stored in the form 999-999-9999; an absent number is
// the blank phone value.
ImportReport import_contacts(std::string_view text, ContactFormat format);

// The records of the current work area, from the first in its order, as a
// UTF-8 text; count gets how many.
std::string export_contacts(ContactFormat format, int* count = nullptr);

}  // namespace bx
