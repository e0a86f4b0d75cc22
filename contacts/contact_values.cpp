#include "contacts/contact_values.h"

#include <algorithm>

#include "contacts/csv.h"
#include "contacts/vcard.h"

namespace bx {
namespace {

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

std::string component(const std::vector<std::string>& c, size_t i) {
  return i < c.size() ? trim(c[i]) : std::string();
}

// The field a number goes to by its types; a number of no known type
// (cell, voice, none) takes the first free of home and work.
void take_phone(ContactValues& c, const VcardProperty& p) {
  std::string number = trim(p.text());
  if (number.rfind("tel:", 0) == 0) number = number.substr(4);
  if (number.empty()) return;
  std::vector<const char*> wanted;
  if (p.has_type("fax"))
    wanted = {"FAXPHONE"};
  else if (p.has_type("pager"))
    wanted = {"PAGER"};
  else if (p.has_type("work"))
    wanted = {"WORKPHONE"};
  else if (p.has_type("home"))
    wanted = {"HOMEPHONE"};
  else
    wanted = {"HOMEPHONE", "WORKPHONE"};
  for (const char* field : wanted) {
    if (!c.get(field).empty()) continue;
    c.set(field, number);
    return;
  }
  c.notes.push_back("number " + number + " left out (no free field for it)");
}

ContactValues contact_of_card(const Vcard& card) {
  ContactValues c;
  c.line = card.line;
  c.error = card.error;
  std::string formatted, structured;
  bool have_address = false;
  for (const VcardProperty& p : card.properties) {
    if (p.name == "FN" && formatted.empty()) {
      formatted = trim(p.text());
    } else if (p.name == "N" && structured.empty()) {
      std::vector<std::string> n = p.components();
      // Family; given; additional; prefixes; suffixes.
      structured = join(
          {component(n, 3), component(n, 1), component(n, 2), component(n, 0), component(n, 4)},
          " ");
    } else if (p.name == "ORG" && c.get("COMPANY").empty()) {
      c.set("COMPANY", component(p.components(), 0));
    } else if (p.name == "ADR") {
      std::vector<std::string> a = p.components();
      if (have_address) {
        c.notes.push_back("a further address left out");
        continue;
      }
      have_address = true;
      // Post office box; extended address; street; locality; region;
      // postal code; country.
      c.set("ADDRESS", join({component(a, 2), component(a, 1), component(a, 0)}, ", "));
      c.set("CITY", component(a, 3));
      c.set("ST", component(a, 4));
      c.set("ZIPCODE", component(a, 5));
      c.set("COUNTRY", component(a, 6));
    } else if (p.name == "TEL") {
      take_phone(c, p);
    } else if (p.name == "EMAIL" && c.get("EMAIL").empty()) {
      c.set("EMAIL", trim(p.text()));
    } else if (p.name == "NOTE" && c.get("NOTES").empty()) {
      c.set("NOTES", p.text());
    }
  }
  c.set("NAME", formatted.empty() ? structured : formatted);
  return c;
}

}  // namespace

bool is_phone_field(std::string_view field) {
  return field == "HOMEPHONE" || field == "WORKPHONE" || field == "FAXPHONE" || field == "PAGER";
}

const std::string& ContactValues::get(std::string_view field) const {
  static const std::string none;
  for (const auto& [f, v] : values)
    if (f == field) return v;
  return none;
}

void ContactValues::set(std::string_view field, std::string value) {
  for (auto& [f, v] : values) {
    if (f == field) {
      v = std::move(value);
      return;
    }
  }
  values.emplace_back(std::string(field), std::move(value));
}

ContactList contacts_from_vcard(std::string_view text) {
  ContactList list;
  VcardText cards = parse_vcards(text);
  list.error = cards.error;
  if (!list.error.empty()) return list;
  for (const Vcard& card : cards.cards) list.contacts.push_back(contact_of_card(card));
  return list;
}

ContactList contacts_from_csv(std::string_view text, const std::vector<std::string>& fields) {
  ContactList list;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvText csv = parse_csv(text);
  if (!csv.error.empty() || csv.records.empty()) {
    list.error = csv.error.empty() ? "it is empty" : csv.error;
    return list;
  }
  // The header: the field each column goes to, or none.
  std::vector<std::string> target;
  std::vector<std::string> unknown;
  bool any = false;
  for (const std::string& name : csv.records[0].fields) {
    std::string field = upper_ascii(trim(name));
    bool known = std::find(fields.begin(), fields.end(), field) != fields.end();
    any = any || known;
    if (!known && !field.empty()) unknown.push_back(trim(name));
    target.push_back(known ? field : std::string());
  }
  if (!any) {
    list.error = "its first line names no field of the table";
    return list;
  }
  if (!unknown.empty())
    list.notes.push_back("columns left out (no such field): " + join(unknown, ", "));
  for (size_t r = 1; r < csv.records.size(); ++r) {
    const CsvRecord& rec = csv.records[r];
    ContactValues c;
    c.line = rec.line;
    for (size_t i = 0; i < rec.fields.size() && i < target.size(); ++i)
      if (!target[i].empty()) c.set(target[i], rec.fields[i]);
    if (rec.fields.size() > target.size())
      c.notes.push_back("values beyond the last column left out");
    list.contacts.push_back(std::move(c));
  }
  return list;
}

std::string vcard_of(const ContactValues& c) {
  auto esc = [](std::string_view s) { return vcard_escape(s); };
  std::string name = c.get("NAME");
  // N: the last word as the family name, the rest as given names.
  std::string family = name, given;
  if (size_t sp = name.rfind(' '); sp != std::string::npos) {
    family = name.substr(sp + 1);
    given = name.substr(0, sp);
  }
  std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  out += vcard_line("FN:" + esc(name));
  out += vcard_line("N:" + esc(family) + ";" + esc(given) + ";;;");
  if (!c.get("COMPANY").empty()) out += vcard_line("ORG:" + esc(c.get("COMPANY")));
  std::vector<std::string> adr = {c.get("ADDRESS"), c.get("CITY"), c.get("ST"), c.get("ZIPCODE"),
                                  c.get("COUNTRY")};
  if (!join(adr, "").empty()) {
    out += vcard_line("ADR:;;" + esc(adr[0]) + ";" + esc(adr[1]) + ";" + esc(adr[2]) + ";" +
                      esc(adr[3]) + ";" + esc(adr[4]));
  }
  const std::pair<const char*, const char*> phones[] = {{"HOMEPHONE", "HOME,VOICE"},
                                                        {"WORKPHONE", "WORK,VOICE"},
                                                        {"FAXPHONE", "FAX"},
                                                        {"PAGER", "PAGER"}};
  for (const auto& [field, type] : phones)
    if (!c.get(field).empty())
      out += vcard_line(std::string("TEL;TYPE=") + type + ":" + esc(c.get(field)));
  if (!c.get("EMAIL").empty()) out += vcard_line("EMAIL;TYPE=INTERNET:" + esc(c.get("EMAIL")));
  if (!c.get("NOTES").empty()) out += vcard_line("NOTE:" + esc(c.get("NOTES")));
  out += "END:VCARD\r\n";
  return out;
}

std::string csv_header(const std::vector<std::string>& fields) {
  return csv_record(fields);
}

std::string csv_of(const ContactValues& c, const std::vector<std::string>& fields) {
  std::vector<std::string> row;
  for (const auto& f : fields) row.push_back(c.get(f));
  return csv_record(row);
}

}  // namespace bx
