#include "contacts/contact_io.h"

#include <algorithm>

#include "contacts/contact_values.h"
#include "contacts/regions.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "runtime/dbf_codepage.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr std::string_view kBlankPhone = "   -   -    ";

struct TableField {
  DbField field;
  int pos = 0;  // from 1
};

std::vector<TableField> character_fields() {
  std::vector<TableField> out;
  DbStruct s = DBSTRUCT();
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].type == 'C') out.push_back({s[i], static_cast<int>(i + 1)});
  return out;
}

std::vector<std::string> names_of(const std::vector<TableField>& fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.field.name);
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

// A number without its separators: "+44 20 7946 0958" → "+442079460958".
std::string bare_number(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::string_view(" -.()/").find(c) == std::string_view::npos) out += c;
  return out;
}

// The extension of a number ("tel:+1-418-656-9254;ext=102", "555-0100 x12",
// "555-0100 ext. 12"), taken off it.
std::string take_extension(std::string& number) {
  if (number.find_first_of("xX;") == std::string::npos) return {};
  std::string upper = UPPER(number);
  for (const char* mark : {";EXT=", " EXT.", " EXT", " X"}) {
    size_t at = upper.rfind(mark);
    if (at == std::string::npos) continue;
    std::string ext = ALLTRIM(number.substr(at + std::string_view(mark).size()));
    if (ext.empty() || ext.find_first_not_of("0123456789") != std::string::npos) continue;
    number = ALLTRIM(number.substr(0, at));
    return ext;
  }
  return {};
}

// Line breaks of any kind (CR LF, LF, CR, CR CR LF) as the CR LF of the
// table, or as join in a field that keeps one line.
std::string table_breaks(std::string_view s, std::string_view join = "\r\n") {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') {
      out += s[i];
      continue;
    }
    while (i + 1 < s.size() && s[i] == '\r' && (s[i + 1] == '\r' || s[i + 1] == '\n') &&
           !(s[i + 1] == '\r' && (i + 2 >= s.size() || s[i + 2] != '\n')))
      ++i;
    out += join;
  }
  return out;
}

bool has_control(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

// A table value as UTF-8: its trailing blanks gone, its CR LF breaks "\n".
std::string host_text(std::string_view stored, int code_page) {
  std::string_view v = stored.substr(0, stored.find_last_not_of(' ') + 1);
  if (v.find("\r\n") == std::string_view::npos) return dbf::to_utf8(v, code_page);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t brk = v.find("\r\n", pos);
    out += dbf::to_utf8(std::string_view(v).substr(pos, brk == std::string::npos ? brk : brk - pos),
                        code_page);
    if (brk == std::string::npos) break;
    out += '\n';
    pos = brk + 2;
  }
  return out;
}

// Text of the file as a line of the report: a control character in it
// (which could steer the terminal) shows as "?".
std::string printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return s;
}

std::string who(const ContactValues& c) {
  std::string name = c.get("NAME");
  if (name.empty()) name = c.get("COMPANY");
  std::string s = "line " + std::to_string(c.line);
  name = name.substr(0, name.find_first_of("\r\n"));
  if (!name.empty()) s += " (" + printable(name) + ")";
  return s;
}

// The values of one contact for the table's fields, in the table's code
// page; why when the contact cannot be stored.
struct Stored {
  std::vector<std::string> values;
  std::string why;
  std::vector<std::string> notes;
};

class StoreForm {
 public:
  StoreForm(const ContactValues& c, const std::vector<TableField>& fields, int code_page)
      : c_(c), fields_(fields), code_page_(code_page) {
    values_.resize(fields.size());
  }

  Stored make() {
    for (size_t i = 0; i < fields_.size() && s_.why.empty(); ++i) {
      const std::string& name = fields_[i].field.name;
      if (is_phone_field(name)) continue;  // placed below
      std::string v = c_.get(name);
      if (name == "ST") v = region(v);
      put(i, v);
    }
    if (s_.why.empty()) place_phones();
    if (!s_.why.empty()) return std::move(s_);
    bool any = false;
    for (size_t i = 0; i < fields_.size(); ++i) {
      const TableField& f = fields_[i];
      std::string& cp = values_[i];
      any = any || !cp.empty();
      if (static_cast<int>(cp.size()) > f.field.len) {
        s_.notes.push_back(f.field.name + " cut to " + std::to_string(f.field.len) + " characters");
        cp.resize(static_cast<size_t>(f.field.len));
        if (!cp.empty() && cp.back() == '\r') cp.pop_back();  // never half a line break
      }
      if (cp.empty() && is_phone_field(f.field.name) &&
          f.field.len == static_cast<int>(kBlankPhone.size()))
        cp = kBlankPhone;
    }
    if (!any) s_.why = "it holds no value for the table";
    s_.values = std::move(values_);
    return std::move(s_);
  }

 private:
  int index_of(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].field.name == name) return static_cast<int>(i);
    return -1;
  }

  // The value in the table's code page at field i; false (with why) when
  // it cannot be stored there.
  bool convert(size_t i, const std::string& utf8, std::string& out) {
    // Most text is plain ASCII on one line: it is stored as it is.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
      out = utf8;
      return true;
    }
    const std::string& name = fields_[i].field.name;
    std::string v = utf8;
    // Line breaks only in the notes; an address of several lines is one.
    if (name == "NOTES")
      v = table_breaks(v);
    else if (name == "ADDRESS")
      v = table_breaks(v, ", ");
    if (has_control(name == "NOTES" ? STRTRAN(v, "\r\n", "") : v)) {
      s_.why = name + " holds a control character";
      return false;
    }
    std::string lacking;
    std::optional<std::string> cp = dbf::from_utf8(v, code_page_, &lacking);
    if (!cp) {
      s_.why = name + " holds characters the table cannot hold: " + lacking;
      return false;
    }
    out = std::move(*cp);
    return true;
  }

  void put(size_t i, const std::string& utf8) { convert(i, utf8, values_[i]); }

  // A region longer than ST: the code of a US state or Canadian province,
  // else left out and said (never cut into another region's code).
  std::string region(const std::string& v) {
    int i = index_of("ST");
    std::string t = ALLTRIM(v);
    if (i < 0 || static_cast<int>(t.size()) <= fields_[static_cast<size_t>(i)].field.len)
      return UPPER(t);
    if (std::optional<std::string> code = region_code(t)) return *code;
    s_.notes.push_back("region " + t + " left out (ST holds a code of " +
                       std::to_string(fields_[static_cast<size_t>(i)].field.len) + " letters)");
    return {};
  }

  // Whether a number fits field i, in the table's form or without its
  // separators; its extension goes to the notes.
  bool place(size_t i, const ContactPhone& p) {
    std::string number = p.number;
    if (number.rfind("tel:", 0) == 0) number = number.substr(4);
    std::string ext = take_extension(number);
    int len = fields_[i].field.len;
    std::string v = phone_form(number);
    if (static_cast<int>(v.size()) > len) v = bare_number(number);
    std::string stored;
    if (!convert(i, v, stored)) return false;
    if (static_cast<int>(stored.size()) > len) {
      s_.notes.push_back("number " + p.number + " left out (longer than " + std::to_string(len) +
                         " characters)");
      return true;  // said; the field stays free for another number
    }
    values_[i] = std::move(stored);
    if (!ext.empty()) {
      int notes = index_of("NOTES");
      const std::string& f = fields_[i].field.name;
      std::string line = (f == "HOMEPHONE"   ? "Home"
                          : f == "WORKPHONE" ? "Work"
                          : f == "FAXPHONE"  ? "FAX"
                                             : "Pager") +
                         std::string(" ext. ") + ext;
      if (notes < 0)
        s_.notes.push_back(line + " left out");
      else
        values_[static_cast<size_t>(notes)] +=
            (values_[static_cast<size_t>(notes)].empty() ? "" : "; ") + line;
    }
    return true;
  }

  // Typed numbers take their own fields first; then the others (cell,
  // voice, untyped, and a second home or work number) the free ones of
  // home and work.
  void place_phones() {
    std::vector<const ContactPhone*> others;
    for (const ContactPhone& p : c_.phones) {
      if (!s_.why.empty()) return;
      int i = p.field.empty() ? -1 : index_of(p.field);
      if (p.field.empty() || (i >= 0 && !values_[static_cast<size_t>(i)].empty() &&
                              (p.field == "HOMEPHONE" || p.field == "WORKPHONE"))) {
        others.push_back(&p);
      } else if (i < 0 || !values_[static_cast<size_t>(i)].empty()) {
        s_.notes.push_back("number " + p.number + " left out (no free field for it)");
      } else {
        place(static_cast<size_t>(i), p);
      }
    }
    for (const ContactPhone* p : others) {
      if (!s_.why.empty()) return;
      int free = -1;
      for (const char* f : {"HOMEPHONE", "WORKPHONE"}) {
        int i = index_of(f);
        if (free < 0 && i >= 0 && values_[static_cast<size_t>(i)].empty()) free = i;
      }
      if (free < 0)
        s_.notes.push_back("number " + p->number + " left out (no free field for it)");
      else
        place(static_cast<size_t>(free), *p);
    }
  }

  const ContactValues& c_;
  const std::vector<TableField>& fields_;
  int code_page_;
  std::vector<std::string> values_;
  Stored s_;
};

// A failure the host names in words ("The disk is full (DOS Error 39)"),
// else the error as the log names it.
std::string failure_text(const ErrorRecord& e) {
  if (e.oscode != 0) return bx::error_text(e.oscode);
  return error_text(e);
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
  if (!DBWRITABLE()) {
    report.failure = !dbf::code_page_supported(DBCODEPAGE())
                         ? "the table is in code page " + std::to_string(DBCODEPAGE()) +
                               ", which cannot be written"
                         : "the table is open for reading only";
    return report;
  }
  const std::vector<TableField> fields = character_fields();
  const int code_page = DBCODEPAGE();
  // Every contact in one change of the table, written once: killed at any
  // moment the table holds all of them or none. A failure of the table
  // gives the change up (nothing is written after it) and is reported.
  std::optional<ErrorRecord> failed;
  ErrorHandler former = ERRORBLOCK([&failed](const ErrorRecord& e) {
    if (!failed) failed = e;
    return ErrorAnswer{0};
  });
  int added = 0;
  auto take = [&](const ContactValues& c) {
    if (failed) return;
    Stored s = c.error.empty() ? StoreForm(c, fields, code_page).make() : Stored{{}, c.error, {}};
    if (!s.why.empty()) {
      report.skipped.push_back(who(c) + ": " + s.why);
      return;
    }
    for (const auto& n : c.notes) report.notes.push_back(who(c) + ": " + printable(n));
    for (const auto& n : s.notes) report.notes.push_back(who(c) + ": " + printable(n));
    long before = LASTREC();
    DBAPPEND();
    if (failed || LASTREC() != before + 1) return;
    for (size_t i = 0; i < fields.size() && !failed; ++i)
      FIELDPUTSTORED(fields[i].pos, s.values[i]);
    ++added;
  };
  {
    DbChange change;
    if (format == ContactFormat::kVcard) {
      report.error = printable(each_vcard_contact(text, take));
    } else {
      ContactList list = contacts_from_csv(text, names_of(fields));
      report.error = printable(list.error);
      for (const auto& n : list.notes) report.notes.push_back(printable(n));
      for (const ContactValues& c : list.contacts) take(c);
    }
    if (report.error.empty() && !failed && added > 0 && change.commit()) report.added = added;
  }
  ERRORBLOCK(former);
  if (failed) report.failure = failure_text(*failed);
  return report;
}

std::string export_contacts(ContactFormat format, int* count) {
  std::vector<TableField> fields = character_fields();
  std::vector<std::string> names = names_of(fields);
  const int code_page = DBCODEPAGE();
  std::string out = format == ContactFormat::kCsv ? csv_header(names) : std::string();
  int n = 0;
  for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
    if (DELETED()) continue;  // whatever SET DELETED says
    ContactValues c;
    c.values.reserve(fields.size());
    for (const auto& f : fields) {
      std::string_view v = FIELDSTORED(f.pos);
      if (is_phone_field(f.field.name) &&
          v.substr(0, v.find_last_not_of(' ') + 1) == kBlankPhone.substr(0, 8))
        v = {};
      c.values.emplace_back(f.field.name, host_text(v, code_page));  // each field once
    }
    out += format == ContactFormat::kCsv ? csv_of(c, names) : vcard_of(c);
    ++n;
  }
  if (count) *count = n;
  return out;
}

}  // namespace bx
