#include "contacts/vcard.h"

#include <algorithm>
#include <functional>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "runtime/dbf_codepage.h"

namespace bx {
namespace {

struct Line {
  int number = 0;
  std::string text;
};

// Whether a content line's value is quoted-printable (version 2.1):
// "ENCODING=QUOTED-PRINTABLE" or the bare "QUOTED-PRINTABLE" among its
// parameters.
bool quoted_printable(std::string_view line) {
  std::string head = ascii_upper(line.substr(0, line.find(':')));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

// Calls f with each content line, its continuations joined: a line break followed by
// a blank or a tab goes on the line before, and so does the line after a
// quoted-printable line that ends in "=" (a soft line break). Any run of
// CR before LF ends a line (CR CR LF as some converters write it), and so
// does a lone CR in a text without LF.
template <class F>
void each_line(std::string_view text, F f) {
  std::string copy;
  if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
    copy.assign(text);
    std::replace(copy.begin(), copy.end(), '\r', '\n');
    text = copy;
  }
  Line line;  // the line being joined, handed on when the next one starts
  bool pending = false;
  int number = 1;
  size_t pos = 0;
  bool soft = false;  // the line before ended in a soft line break
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (soft) {
      line.text.append(l);
    } else if (pending && !l.empty() && (l[0] == ' ' || l[0] == '\t')) {
      line.text.append(l.substr(1));
    } else if (!l.empty()) {
      if (pending) f(line);
      line.number = number;
      line.text.assign(l);
      pending = true;
    }
    soft = pending && !line.text.empty() && line.text.back() == '=' && quoted_printable(line.text);
    if (soft) line.text.pop_back();
    ++number;
    pos = end + 1;
  }
  if (pending) f(line);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "=XX" as the byte XX; an "=" not followed by two hex digits stays.
std::string decode_quoted_printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    int hi = -1, lo = -1;
    if (s[i] == '=' && i + 2 < s.size() && (hi = hex_digit(s[i + 1])) >= 0 &&
        (lo = hex_digit(s[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The code page of a CHARSET parameter; 0 for UTF-8 and for names we do
// not know (their text is then taken as UTF-8 when it is, else as 1252).
int charset_code_page(std::string_view name) {
  std::string n = ascii_upper(name);
  if (n == "WINDOWS-1252" || n == "CP1252" || n == "ISO-8859-1" || n == "ISO8859-1" ||
      n == "LATIN1")
    return 1252;
  if (n == "WINDOWS-1250" || n == "CP1250") return 1250;
  if (n == "WINDOWS-1251" || n == "CP1251") return 1251;
  if (n == "IBM850" || n == "CP850") return 850;
  if (n == "IBM437" || n == "CP437") return 437;
  return 0;
}

// Where the name and parameters end: the first colon outside quotes.
size_t value_start(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

// Calls f with each part of s between separators outside quotes (the
// quotes still in it).
template <class F>
void each_unquoted(std::string_view s, char sep, F f) {
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == sep && !quoted) {
      f(s.substr(start, i - start));
      start = i + 1;
    }
  }
  f(s.substr(start));
}

std::string unquoted(std::string_view s) {
  if (s.find('"') == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

bool parse_property(const Line& l, VcardProperty& p) {
  size_t colon = value_start(l.text);
  if (colon == std::string_view::npos) return false;
  p.line = l.number;
  p.value.assign(l.text, colon + 1);
  bool first = true;
  bool qp = false;
  int charset = 0;
  each_unquoted(std::string_view(l.text).substr(0, colon), ';', [&](std::string_view part) {
    if (first) {
      first = false;
      std::string_view name = part;
      if (size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        p.group = ascii_upper(unquoted(name.substr(0, dot)));
        name = name.substr(dot + 1);
      }
      p.name = ascii_upper(unquoted(name));
      return;
    }
    size_t eq = part.find('=');
    std::string key = eq == std::string_view::npos ? "TYPE" : ascii_upper(part.substr(0, eq));
    std::string value = unquoted(eq == std::string_view::npos ? part : part.substr(eq + 1));
    if ((key == "ENCODING" || key == "TYPE") && equal_nocase(value, "QUOTED-PRINTABLE")) {
      qp = true;
    } else if (key == "CHARSET") {
      charset = charset_code_page(value);
    } else {
      p.params.emplace_back(std::move(key), std::move(value));
    }
  });
  if (qp) p.value = decode_quoted_printable(p.value);
  // Text in another character set (named, or 8-bit bytes that are no
  // UTF-8, as Outlook writes them) becomes UTF-8.
  bool ascii = std::all_of(p.value.begin(), p.value.end(), [](char c) { return (c & 0x80) == 0; });
  if (charset == 0 && !ascii && !is_utf8(p.value)) charset = 1252;
  if (charset != 0 && !ascii) p.value = dbf::to_utf8(p.value, charset);
  return !p.name.empty();
}

std::string unescape(std::string_view s) {
  if (s.find('\\') == std::string_view::npos) return std::string(s);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    out += c == 'n' || c == 'N' ? '\n' : c;
  }
  return out;
}

}  // namespace

bool VcardProperty::has_type(std::string_view type) const {
  bool found = false;
  for (const auto& [name, value] : params) {
    if (name != "TYPE") continue;
    each_unquoted(value, ',', [&](std::string_view t) { found = found || equal_nocase(t, type); });
  }
  return found;
}

std::string VcardProperty::text() const {
  return unescape(value);
}

std::vector<std::string> VcardProperty::components() const {
  std::vector<std::string> parts;
  parts.reserve(7);  // as many as an address has
  std::string_view v = value;
  size_t start = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\') {
      ++i;  // an escaped character, ";" too, belongs to the component
    } else if (v[i] == ';') {
      parts.push_back(unescape(v.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(unescape(v.substr(std::min(start, v.size()))));
  return parts;
}

std::string each_vcard(std::string_view text, const std::function<void(const Vcard&)>& f) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string error;
  Vcard card;
  bool open = false;  // inside a card
  bool any = false;   // a card began
  bool stop = false;
  each_line(text, [&](const Line& l) {
    if (stop) return;
    VcardProperty p;
    bool ok = parse_property(l, p);
    if (ok && p.name == "BEGIN" && equal_nocase(p.value, "VCARD")) {
      if (open) {
        card.error = "it has no END:VCARD";
        f(card);
      }
      // The card's room is kept from the one before: fewer allocations.
      card.line = l.number;
      card.properties.clear();
      card.error.clear();
      open = any = true;
      return;
    }
    if (!open) {
      // Blank lines aside, a vCard file starts with its first card.
      if (!any) {
        error = "line " + std::to_string(l.number) + " is not the BEGIN:VCARD of a card";
        stop = true;
      }
      return;  // stray text between cards
    }
    if (ok && p.name == "END" && equal_nocase(p.value, "VCARD")) {
      f(card);
      open = false;
      return;
    }
    if (!ok) {
      if (card.error.empty())
        card.error = "line " + std::to_string(l.number) + " is not a property";
      return;
    }
    card.properties.push_back(std::move(p));
  });
  if (stop) return error;
  if (open) {
    card.error = "it has no END:VCARD";
    f(card);
  }
  if (!any) return "it holds no BEGIN:VCARD";
  return {};
}

VcardText parse_vcards(std::string_view text) {
  VcardText out;
  out.error = each_vcard(text, [&out](const Vcard& card) { out.cards.push_back(card); });
  if (!out.error.empty()) out.cards.clear();
  return out;
}

std::string vcard_escape(std::string_view text) {
  if (text.find_first_of("\\,;\n\r") == std::string_view::npos) return std::string(text);
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string vcard_line(std::string_view line) {
  std::string out;
  size_t room = 75;
  while (line.size() > room) {
    size_t cut = room;
    // Never inside a UTF-8 character: back up over continuation bytes.
    while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = 74;  // the continuation's blank counts
  }
  out.append(line);
  out += "\r\n";
  return out;
}

}  // namespace bx
