#pragma once
// Contacts as they cross between the contact table and the address books
// of other programs: values in UTF-8 under the table's field names, read
// from and written as vCard (contacts/vcard.h) and CSV (contacts/csv.h).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bx {

// The contact table's numbers, which hold the form 999-999-9999.
bool is_phone_field(std::string_view field);

struct ContactValues {
  int line = 0;                                             // where the contact starts in its file
  std::vector<std::pair<std::string, std::string>> values;  // field, UTF-8
  std::vector<std::string> notes;                           // what could not be taken over
  std::string error;                                        // empty, or why the contact is unusable

  const std::string& get(std::string_view field) const;
  void set(std::string_view field, std::string value);
};

struct ContactList {
  std::vector<ContactValues> contacts;
  std::vector<std::string> notes;  // about the file as a whole
  std::string error;               // empty, or why the text is no such file
};

// The cards of a vCard text: name (FN, else N), organisation, the first
// address, numbers by type (home, work, fax, pager; others take a free
// number field), the first e-mail address (as EMAIL) and the note.
ContactList contacts_from_vcard(std::string_view text);
// The rows of a CSV text whose first row names the columns; columns go to
// the fields of the same name (any case), others are left out.
ContactList contacts_from_csv(std::string_view text, const std::vector<std::string>& fields);

// A vCard 3.0 of one contact. Line breaks in values are "\n".
std::string vcard_of(const ContactValues& c);
// The header row and one contact as CSV rows of the given fields.
std::string csv_header(const std::vector<std::string>& fields);
std::string csv_of(const ContactValues& c, const std::vector<std::string>& fields);

}  // namespace bx
