// The columns of address-book CSV files, by their header names: the table's
// own field names, and the header sets of Outlook ("First Name", "Business
// Phone", "Business Street" ...), Thunderbird ("Work Phone", "Work
// Address" ...) and Google Contacts, old and new ("Given Name",
// "Organization 1 - Name", "Phone 1 - Type" with "Phone 1 - Value",
// "Address 1 - Street" ...).
#include <algorithm>
#include <map>

#include "contacts/contact_values.h"
#include "contacts/csv.h"
#include "platform/cp437.h"
#include "runtime/dbf_codepage.h"
#include "runtime/strings.h"

namespace bx {
namespace {

enum class Part {
  kNone,
  kField,  // one of the table's fields, by its name
  kFull,
  kGiven,
  kMiddle,
  kFamily,
  kPrefix,
  kSuffix,
  kCompany,
  kNotes,
  kStreet,
  kCity,
  kRegion,
  kPostal,
  kCountry,
  kPoBox,
  kPhone,       // a number whose column names its type
  kPhoneType,   // Google: "Phone 1 - Type" (or "- Label")
  kPhoneValue,  // Google: "Phone 1 - Value"
  kSkip,        // known, and said again by other columns ("Address 1 - Formatted")
};

struct Column {
  Part part = Part::kNone;
  std::string field;  // kField: the field; kPhone: the phone field or ""
  std::string group;  // an address's ("BUSINESS", "ADDRESS 1") or a Google phone's
};

bool starts(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The field a phone column's words ask for.
std::string phone_field_of(std::string_view words) {
  std::string w = UPPER(words);
  auto has = [&](const char* x) { return w.find(x) != std::string::npos; };
  if (has("FAX")) return "FAXPHONE";
  if (has("PAGER")) return "PAGER";
  if (has("MOBILE") || has("CELL")) return {};
  if (has("BUSINESS") || has("WORK") || has("COMPANY")) return "WORKPHONE";
  if (has("HOME")) return "HOMEPHONE";
  return {};
}

// "Address 1 - Street" → group "ADDRESS 1", rest "STREET".
bool numbered(const std::string& h, std::string_view what, std::string& group, std::string& rest) {
  if (!starts(h, what)) return false;
  size_t dash = h.find(" - ");
  if (dash == std::string::npos) return false;
  group = h.substr(0, dash);
  rest = h.substr(dash + 3);
  return true;
}

Part address_part(std::string_view rest) {
  static const std::pair<const char*, Part> parts[] = {
      {"STREET", Part::kStreet},    {"STREET 2", Part::kStreet},
      {"STREET 3", Part::kStreet},  {"ADDRESS", Part::kStreet},
      {"ADDRESS 2", Part::kStreet}, {"EXTENDED ADDRESS", Part::kStreet},
      {"CITY", Part::kCity},        {"STATE", Part::kRegion},
      {"REGION", Part::kRegion},    {"POSTAL CODE", Part::kPostal},
      {"ZIPCODE", Part::kPostal},   {"ZIP CODE", Part::kPostal},
      {"COUNTRY", Part::kCountry},  {"COUNTRY/REGION", Part::kCountry},
      {"PO BOX", Part::kPoBox},     {"PO BOX ", Part::kPoBox},
  };
  for (const auto& [name, part] : parts)
    if (rest == name) return part;
  return Part::kNone;
}

Column column_of(std::string_view header, const std::vector<std::string>& fields) {
  std::string h = UPPER(ALLTRIM(header));
  Column c;
  if (std::find(fields.begin(), fields.end(), h) != fields.end()) {
    c.part = is_phone_field(h) ? Part::kPhone : Part::kField;
    c.field = h;
    return c;
  }
  static const std::map<std::string, Part> names = {
      {"DISPLAY NAME", Part::kFull},
      {"FULL NAME", Part::kFull},
      {"FIRST NAME", Part::kGiven},
      {"GIVEN NAME", Part::kGiven},
      {"MIDDLE NAME", Part::kMiddle},
      {"ADDITIONAL NAME", Part::kMiddle},
      {"LAST NAME", Part::kFamily},
      {"FAMILY NAME", Part::kFamily},
      {"SURNAME", Part::kFamily},
      {"TITLE", Part::kPrefix},  // Outlook's title is the one before the name
      {"NAME PREFIX", Part::kPrefix},
      {"SUFFIX", Part::kSuffix},
      {"NAME SUFFIX", Part::kSuffix},
      {"ORGANIZATION", Part::kCompany},
      {"ORGANISATION", Part::kCompany},
      {"ORGANIZATION NAME", Part::kCompany},
      {"ORGANIZATION 1 - NAME", Part::kCompany},
      {"NOTE", Part::kNotes},
  };
  if (auto it = names.find(h); it != names.end()) {
    c.part = it->second;
    return c;
  }
  std::string group, rest;
  if (numbered(h, "PHONE ", group, rest)) {
    c.group = group;
    c.part = rest == "VALUE"                     ? Part::kPhoneValue
             : rest == "TYPE" || rest == "LABEL" ? Part::kPhoneType
                                                 : Part::kNone;
    return c;
  }
  if (numbered(h, "ADDRESS ", group, rest)) {
    c.group = group;
    c.part = address_part(rest);
    if (rest == "FORMATTED" || rest == "TYPE" || rest == "LABEL") c.part = Part::kSkip;
    return c;
  }
  if ((numbered(h, "E-MAIL ", group, rest) || numbered(h, "ORGANIZATION ", group, rest)) &&
      (rest == "TYPE" || rest == "LABEL"))
    return {Part::kSkip, {}, {}};
  // Numbers of other people than the contact.
  if (h.find("ASSISTANT") != std::string::npos) return c;
  // "Business Street", "Home City", "Work ZipCode", "Other Postal Code".
  for (const char* g : {"BUSINESS", "WORK", "HOME", "OTHER"}) {
    if (!starts(h, g) || h.size() <= std::string_view(g).size() + 1) continue;
    Part part = address_part(h.substr(std::string_view(g).size() + 1));
    if (part == Part::kNone) continue;
    c.group = g;
    c.part = part;
    return c;
  }
  for (const char* word : {"PHONE", "FAX", "PAGER", "MOBILE"}) {
    if (h.find(word) == std::string::npos) continue;
    c.part = Part::kPhone;
    c.field = phone_field_of(h);
    return c;
  }
  return c;
}

bool gives_name(Part p) {
  return p == Part::kFull || p == Part::kGiven || p == Part::kFamily || p == Part::kMiddle;
}

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (const auto& p : parts) {
    std::string t = ALLTRIM(p);
    if (t.empty()) continue;
    if (!out.empty()) out += sep;
    out += t;
  }
  return out;
}

// One row as a contact: the values of its columns put together.
ContactValues contact_of_row(const CsvRecord& rec, const std::vector<Column>& columns) {
  ContactValues c;
  c.line = rec.line;
  std::map<Part, std::vector<std::string>> name;
  std::vector<std::string> address_groups;  // in the order of the columns
  std::map<std::string, std::map<Part, std::vector<std::string>>> address;
  std::map<std::string, std::string> google_type;
  std::vector<std::pair<std::string, std::string>> google_value;  // group, value
  std::string own_name;
  for (size_t i = 0; i < rec.fields.size() && i < columns.size(); ++i) {
    const Column& col = columns[i];
    const std::string& v = rec.fields[i];
    std::string t = ALLTRIM(v);
    switch (col.part) {
      case Part::kField:
        if (col.field == "NAME") own_name = v;
        c.set(col.field, v);
        break;
      case Part::kFull:
      case Part::kGiven:
      case Part::kMiddle:
      case Part::kFamily:
      case Part::kPrefix:
      case Part::kSuffix:
        name[col.part].push_back(v);
        break;
      case Part::kCompany:
        if (c.get("COMPANY").empty()) c.set("COMPANY", t);
        break;
      case Part::kNotes:
        if (!t.empty()) c.set("NOTES", c.get("NOTES").empty() ? v : c.get("NOTES") + "\n" + v);
        break;
      case Part::kStreet:
      case Part::kCity:
      case Part::kRegion:
      case Part::kPostal:
      case Part::kCountry:
      case Part::kPoBox:
        if (t.empty()) break;
        if (address.find(col.group) == address.end()) address_groups.push_back(col.group);
        address[col.group][col.part].push_back(v);
        break;
      case Part::kPhone:
        if (!t.empty()) c.phones.push_back({t, col.field});
        break;
      case Part::kPhoneType:
        google_type[col.group] = t;
        break;
      case Part::kPhoneValue:
        if (!t.empty()) google_value.emplace_back(col.group, v);
        break;
      case Part::kNone:
      case Part::kSkip:
        break;
    }
  }
  // Google puts several numbers of one type in one value, " ::: " between.
  for (const auto& [group, value] : google_value) {
    std::string field = phone_field_of(google_type[group]);
    size_t pos = 0;
    while (pos <= value.size()) {
      size_t end = value.find(":::", pos);
      if (end == std::string::npos) end = value.size();
      std::string number = ALLTRIM(value.substr(pos, end - pos));
      if (!number.empty()) c.phones.push_back({number, field});
      pos = end + 3;
    }
  }
  if (own_name.empty()) {
    std::string full = joined(name[Part::kFull], " ");
    c.set("NAME", !full.empty()
                      ? full
                      : joined({joined(name[Part::kPrefix], " "), joined(name[Part::kGiven], " "),
                                joined(name[Part::kMiddle], " "), joined(name[Part::kFamily], " "),
                                joined(name[Part::kSuffix], " ")},
                               " "));
  }
  if (!address_groups.empty()) {
    auto& a = address[address_groups[0]];
    c.set("ADDRESS", joined({joined(a[Part::kStreet], "\n"), joined(a[Part::kPoBox], " ")}, "\n"));
    c.set("CITY", joined(a[Part::kCity], " "));
    c.set("ST", joined(a[Part::kRegion], " "));
    c.set("ZIPCODE", joined(a[Part::kPostal], " "));
    c.set("COUNTRY", joined(a[Part::kCountry], " "));
    if (address_groups.size() > 1) c.notes.push_back("a further address left out");
  }
  return c;
}

}  // namespace

ContactList contacts_from_csv(std::string_view text, const std::vector<std::string>& fields) {
  ContactList list;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Spreadsheets and Outlook on Windows write their own code page.
  std::string decoded;
  if (!is_utf8(text)) {
    decoded = dbf::to_utf8(text, 1252);
    text = decoded;
  }
  CsvText csv = parse_csv(text);
  if (!csv.error.empty() || csv.records.empty()) {
    list.error = csv.error.empty() ? "it is empty" : csv.error;
    return list;
  }
  std::vector<Column> columns;
  bool named = false;
  std::vector<std::string> found;
  for (const std::string& header : csv.records[0].fields) {
    columns.push_back(column_of(header, fields));
    const Column& c = columns.back();
    named = named || gives_name(c.part) || (c.part == Part::kField && c.field == "NAME");
    if (!ALLTRIM(header).empty()) found.push_back(ALLTRIM(header));
  }
  if (!named) {
    std::string shown;
    for (size_t i = 0; i < found.size() && i < 8; ++i) shown += (i ? ", " : "") + found[i];
    if (found.size() > 8) shown += ", ...";
    list.error = found.empty() ? "its first line names no column"
                               : "none of its columns gives a name (it has " + shown + ")";
    return list;
  }
  // Columns that the table has no room for, named when a row fills them.
  std::vector<bool> used(columns.size(), false);
  for (size_t r = 1; r < csv.records.size(); ++r) {
    const CsvRecord& rec = csv.records[r];
    for (size_t i = 0; i < rec.fields.size() && i < columns.size(); ++i)
      if (!ALLTRIM(rec.fields[i]).empty()) used[i] = true;
    list.contacts.push_back(contact_of_row(rec, columns));
    if (rec.fields.size() > columns.size())
      list.contacts.back().notes.push_back("values beyond the last column left out");
  }
  std::vector<std::string> unknown;
  for (size_t i = 0; i < columns.size(); ++i) {
    bool taken = columns[i].part != Part::kNone &&
                 !(columns[i].part == Part::kField &&
                   std::find(fields.begin(), fields.end(), columns[i].field) == fields.end());
    if (!taken && used[i]) unknown.push_back(ALLTRIM(csv.records[0].fields[i]));
  }
  if (!unknown.empty())
    list.notes.push_back("columns left out (no such field): " + joined(unknown, ", "));
  return list;
}

}  // namespace bx
