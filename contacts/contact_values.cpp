#include "contacts/contact_values.h"

#include <algorithm>
#include <initializer_list>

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

// The field a number's types (and its item label) ask for: fax and pager
// before work and home (a work fax is a fax); none for cell, voice and the
// rest.
std::string phone_field_of(const VcardProperty& p, const std::string& label) {
  const char* const kinds[] = {"FAX", "PAGER", "CELL", "MOBILE", "WORK", "HOME"};
  bool is[std::size(kinds)] = {};
  std::string words = upper_ascii(label);
  for (const auto& [name, value] : p.params)
    if (name == "TYPE") words += "," + upper_ascii(value);
  for (size_t k = 0; k < std::size(kinds); ++k) is[k] = words.find(kinds[k]) != std::string::npos;
  if (is[0]) return "FAXPHONE";
  if (is[1]) return "PAGER";
  if (is[2] || is[3]) return {};
  if (is[4]) return "WORKPHONE";
  if (is[5]) return "HOMEPHONE";
  return {};
}

// The label an iPhone gives the properties of a group ("item1.X-ABLabel:
// _$!<HomeFAX>!$_" or a label of the user's own).
std::string group_label(const Vcard& card, const std::string& group) {
  if (group.empty()) return {};
  for (const VcardProperty& p : card.properties)
    if (p.group == group && p.name == "X-ABLABEL") return p.text();
  return {};
}

ContactValues contact_of_card(const Vcard& card) {
  ContactValues c;
  c.line = card.line;
  c.error = card.error;
  c.values.reserve(12);
  std::string formatted;
  const VcardProperty* structured = nullptr;  // N, taken apart only without FN
  bool have_address = false;
  for (const VcardProperty& p : card.properties) {
    if (p.name == "FN" && formatted.empty()) {
      formatted = trim(p.text());
    } else if (p.name == "N" && !structured) {
      structured = &p;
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
      std::string number = trim(p.text());
      if (number.rfind("tel:", 0) == 0) number = number.substr(4);
      if (!number.empty())
        c.phones.push_back({number, phone_field_of(p, group_label(card, p.group))});
    } else if (p.name == "EMAIL" && c.get("EMAIL").empty()) {
      c.set("EMAIL", trim(p.text()));
    } else if (p.name == "NOTE" && c.get("NOTES").empty()) {
      c.set("NOTES", p.text());
    }
  }
  if (formatted.empty() && structured) {
    std::vector<std::string> n = structured->components();
    // Family; given; additional; prefixes; suffixes.
    formatted = join(
        {component(n, 3), component(n, 1), component(n, 2), component(n, 0), component(n, 4)}, " ");
  }
  c.set("NAME", formatted);
  return c;
}

bool one_of(std::string_view word, std::initializer_list<const char*> words) {
  std::string w = upper_ascii(word);
  for (const char* x : words)
    if (w == x) return true;
  return false;
}

}  // namespace

StructuredName split_name(std::string_view full) {
  StructuredName n;
  std::string name = trim(full);
  // "Family, Given" as address books sort names.
  if (size_t comma = name.find(','); comma != std::string::npos) {
    std::string rest = trim(std::string_view(name).substr(comma + 1));
    if (!one_of(rest, {"JR", "JR.", "SR", "SR.", "II", "III", "IV", "PHD", "PH.D.", "MD", "M.D.",
                       "ESQ", "ESQ."})) {
      n.family = trim(std::string_view(name).substr(0, comma));
      n.given = rest;
      return n;
    }
  }
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < name.size()) {
    size_t end = name.find(' ', pos);
    if (end == std::string::npos) end = name.size();
    if (end > pos) words.push_back(name.substr(pos, end - pos));
    pos = end + 1;
  }
  auto strip_comma = [](std::string w) {
    if (!w.empty() && w.back() == ',') w.pop_back();
    return w;
  };
  std::vector<std::string> suffixes, prefixes;
  while (words.size() > 1 &&
         one_of(strip_comma(words.back()), {"JR", "JR.", "SR", "SR.", "II", "III", "IV", "PHD",
                                            "PH.D.", "MD", "M.D.", "ESQ", "ESQ."})) {
    suffixes.insert(suffixes.begin(), strip_comma(words.back()));
    words.pop_back();
  }
  while (words.size() > 1 && one_of(words.front(), {"MR", "MR.", "MRS", "MRS.", "MS", "MS.", "DR",
                                                    "DR.", "PROF", "PROF.", "MISS"})) {
    prefixes.push_back(words.front());
    words.erase(words.begin());
  }
  if (!words.empty()) {
    n.family = strip_comma(words.back());
    words.pop_back();
  }
  n.given = join(words, " ");
  n.prefix = join(prefixes, " ");
  n.suffix = join(suffixes, " ");
  return n;
}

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

std::string each_vcard_contact(std::string_view text,
                               const std::function<void(const ContactValues&)>& f) {
  return each_vcard(text, [&f](const Vcard& card) { f(contact_of_card(card)); });
}

ContactList contacts_from_vcard(std::string_view text) {
  ContactList list;
  list.error =
      each_vcard_contact(text, [&list](const ContactValues& c) { list.contacts.push_back(c); });
  if (!list.error.empty()) list.contacts.clear();
  return list;
}

std::string vcard_of(const ContactValues& c) {
  auto esc = [](std::string_view s) { return vcard_escape(s); };
  std::string name = c.get("NAME");
  StructuredName n = split_name(name);
  std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  out += vcard_line("FN:" + esc(name));
  out += vcard_line("N:" + esc(n.family) + ";" + esc(n.given) + ";;" + esc(n.prefix) + ";" +
                    esc(n.suffix));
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
