#pragma once
// Contacts as they cross between the contact table and the address books
// of other programs: values in UTF-8 under the table's field names, read
// from and written as vCard (contacts/vcard.h) and CSV (contacts/csv.h).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bx {

// The contact table's numbers, which hold the form 999-999-9999.
bool is_phone_field(std::string_view field);

// A telephone number as the address book has it, and the field its type
// asks for (HOMEPHONE, WORKPHONE, FAXPHONE, PAGER); no field for a number of
// another type (cell, voice, none), which takes a free field.
struct ContactPhone {
  std::string number;
  std::string field;
};

struct ContactValues {
  int line = 0;                                             // where the contact starts in its file
  std::vector<std::pair<std::string, std::string>> values;  // field, UTF-8
  std::vector<ContactPhone> phones;                         // read: in the order of the file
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
// address, numbers with their types (an iPhone's item label counts as a
// type), the first e-mail address (as EMAIL) and the note.
ContactList contacts_from_vcard(std::string_view text);
// The same contact by contact, as the cards are read (a large file is not
// held twice); the error when the text is no vCard text.
std::string each_vcard_contact(std::string_view text,
                               const std::function<void(const ContactValues&)>& f);
// The rows of a CSV text whose first row names the columns: the fields of
// the table by their names (any case), and the columns of Outlook's,
// Thunderbird's and Google Contacts' exports (contacts/csv_columns.h).
// Text that is no UTF-8 is taken as Windows-1252.
ContactList contacts_from_csv(std::string_view text, const std::vector<std::string>& fields);

// A name in the table's one field taken apart for vCard's N: the last word
// is the family name, after titles before it (Dr.) and suffixes after it
// (Jr., III) are set aside; "Family, Given" is read as it is written.
struct StructuredName {
  std::string family, given, prefix, suffix;
};
StructuredName split_name(std::string_view full);

// A vCard 3.0 of one contact (phones by their fields). Line breaks in
// values are "\n".
std::string vcard_of(const ContactValues& c);
// The header row and one contact as CSV rows of the given fields.
std::string csv_header(const std::vector<std::string>& fields);
std::string csv_of(const ContactValues& c, const std::vector<std::string>& fields);

}  // namespace bx
