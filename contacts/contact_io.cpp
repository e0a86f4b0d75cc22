#include "contacts/contact_io.h"

#include "contacts/contact_values.h"
#include "platform/cp437.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr std::string_view kBlankPhone = "   -   -    ";

std::vector<DbField> character_fields() {
  std::vector<DbField> out;
  for (const DbField& f : DBSTRUCT())
    if (f.type == 'C') out.push_back(f);
  return out;
}

std::vector<std::string> names_of(const std::vector<DbField>& fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name);
  return names;
}

bool same_ext(std::string_view file, std::string_view ext) {
  if (file.size() < ext.size()) return false;
  return UPPER(file.substr(file.size() - ext.size())) == UPPER(ext);
}

// A number in the table's form when it is a North American one written
// in any of the usual ways ("(503) 555-0142", "+1 503 555 0142"); else as
// written.
std::string phone_form(const std::string& s) {
  std::string digits;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      digits += c;
    else if (std::string_view(" -.()/+").find(c) == std::string_view::npos)
      return s;
  }
  if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
  if (digits.size() != 10) return s;
  return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

// Line breaks of any kind as the CR LF of the table.
std::string table_breaks(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out += "\r\n";
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A table value as UTF-8: its trailing blanks gone, its CR LF breaks "\n".
std::string host_text(std::string_view value) {
  std::string v = RTRIM(value);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t brk = v.find("\r\n", pos);
    out +=
        cp437_to_utf8(std::string_view(v).substr(pos, brk == std::string::npos ? brk : brk - pos));
    if (brk == std::string::npos) break;
    out += '\n';
    pos = brk + 2;
  }
  return out;
}

std::string who(const ContactValues& c) {
  std::string name = c.get("NAME");
  if (name.empty()) name = c.get("COMPANY");
  std::string s = "line " + std::to_string(c.line);
  if (!name.empty()) s += " (" + name.substr(0, name.find('\n')) + ")";
  return s;
}

// The values of one contact for the table's fields, in code page 437;
// empty with why when the contact cannot be stored.
struct Stored {
  std::vector<std::string> values;
  std::string why;
  std::vector<std::string> notes;
};

Stored store_form(const ContactValues& c, const std::vector<DbField>& fields) {
  Stored s;
  bool any = false;
  for (const DbField& f : fields) {
    std::string v = c.get(f.name);
    if (f.name == "ST") v = UPPER(v);
    if (is_phone_field(f.name)) v = phone_form(v);
    std::string lacking;
    std::optional<std::string> cp = utf8_to_cp437_exact(table_breaks(v), &lacking);
    if (!cp) {
      s.why = f.name + " holds characters the table cannot hold: " + lacking;
      return s;
    }
    any = any || !cp->empty();
    if (static_cast<int>(cp->size()) > f.len) {
      if (is_phone_field(f.name)) {
        s.notes.push_back(f.name + " " + v + " left out (longer than " + std::to_string(f.len) +
                          " characters)");
        cp->clear();
      } else {
        s.notes.push_back(f.name + " cut to " + std::to_string(f.len) + " characters");
        cp->resize(static_cast<size_t>(f.len));
      }
    }
    if (cp->empty() && is_phone_field(f.name) && f.len == static_cast<int>(kBlankPhone.size()))
      *cp = kBlankPhone;
    s.values.push_back(std::move(*cp));
  }
  if (!any) s.why = "it holds no value for the table";
  return s;
}

}  // namespace

std::optional<ContactFormat> contact_format(std::string_view file, std::string_view name) {
  std::string n = UPPER(name);
  if (n == "VCARD" || (n.empty() && (same_ext(file, ".vcf") || same_ext(file, ".vcard"))))
    return ContactFormat::kVcard;
  if (n == "CSV" || (n.empty() && same_ext(file, ".csv"))) return ContactFormat::kCsv;
  return std::nullopt;
}

ImportReport import_contacts(std::string_view text, ContactFormat format) {
  ImportReport report;
  std::vector<DbField> fields = character_fields();
  ContactList list = format == ContactFormat::kVcard ? contacts_from_vcard(text)
                                                     : contacts_from_csv(text, names_of(fields));
  if (!list.error.empty()) {
    report.error = list.error;
    return report;
  }
  report.notes = list.notes;
  for (const ContactValues& c : list.contacts) {
    Stored s = c.error.empty() ? store_form(c, fields) : Stored{{}, c.error, {}};
    if (!s.why.empty()) {
      report.skipped.push_back(who(c) + ": " + s.why);
      continue;
    }
    for (const auto& n : c.notes) report.notes.push_back(who(c) + ": " + n);
    for (const auto& n : s.notes) report.notes.push_back(who(c) + ": " + n);
    DBAPPEND();
    for (size_t i = 0; i < fields.size(); ++i) FIELDPUT(fields[i].name, s.values[i]);
    ++report.added;
  }
  DBCOMMIT();
  return report;
}

std::string export_contacts(ContactFormat format, int* count) {
  std::vector<DbField> fields = character_fields();
  std::vector<std::string> names = names_of(fields);
  std::string out = format == ContactFormat::kCsv ? csv_header(names) : std::string();
  int n = 0;
  for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
    ContactValues c;
    for (const auto& f : fields) {
      std::string v = FIELDGET(f.name);
      if (is_phone_field(f.name) && RTRIM(v) == RTRIM(kBlankPhone)) v.clear();
      c.set(f.name, host_text(v));
    }
    out += format == ContactFormat::kCsv ? csv_of(c, names) : vcard_of(c);
    ++n;
  }
  if (count) *count = n;
  return out;
}

}  // namespace bx
