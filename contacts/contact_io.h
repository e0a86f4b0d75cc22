#pragma once
// Import and export of contacts between the table of the current work area
// and the address books of other programs (vCard, CSV). Text crosses
// between UTF-8 and the table's own code page without loss: a contact with
// characters that the table cannot hold, or a control character (line
// breaks aside, in the notes), is left out and named in the report.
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
  std::string failure;               // the table could not take them: nothing added
};

// Appends the contacts of a text to the table of the current work area,
// its character fields by name, as one change of the table written once
// (runtime/table_change.h): the table holds all of them, or, when the
// change cannot be written (a full disk, a size limit), none, and the
// report names the failure. Numbers go to the fields their types name
// (home, work, fax, pager), the others to the free ones of home and work;
// one of ten digits (or eleven with a leading 1) is stored in the form
// 999-999-9999, a longer one without its separators, its extension in the
// notes; an absent number is the blank phone value. A region longer than
// ST is the code of a US state or Canadian province, or left out.
ImportReport import_contacts(std::string_view text, ContactFormat format);

// The records of the current work area, from the first in its order, as a
// UTF-8 text; count gets how many.
std::string export_contacts(ContactFormat format, int* count = nullptr);

}  // namespace bx
