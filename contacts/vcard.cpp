#include "contacts/vcard.h"

#include <algorithm>

#include "platform/cp437.h"
#include "runtime/dbf_codepage.h"

namespace bx {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool same_word(std::string_view a, std::string_view b) {
  return upper(a) == upper(b);
}

struct Line {
  int number = 0;
  std::string text;
};

// Whether a content line's value is quoted-printable (version 2.1):
// "ENCODING=QUOTED-PRINTABLE" or the bare "QUOTED-PRINTABLE" among its
// parameters.
bool quoted_printable(std::string_view line) {
  std::string head = upper(line.substr(0, line.find(':')));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

// Content lines with their continuations joined: a line break followed by
// a blank or a tab goes on the line before, and so does the line after a
// quoted-printable line that ends in "=" (a soft line break). Any run of
// CR before LF ends a line (CR CR LF as some converters write it), and so
// does a lone CR in a text without LF.
std::vector<Line> unfold(std::string_view text) {
  std::string copy;
  if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
    copy.assign(text);
    std::replace(copy.begin(), copy.end(), '\r', '\n');
    text = copy;
  }
  std::vector<Line> lines;
  int number = 1;
  size_t pos = 0;
  bool soft = false;  // the line before ended in a soft line break
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (soft)
      lines.back().text.append(l);
    else if (!lines.empty() && !l.empty() && (l[0] == ' ' || l[0] == '\t'))
      lines.back().text.append(l.substr(1));
    else if (!l.empty())
      lines.push_back({number, std::string(l)});
    soft = !lines.empty() && !lines.back().text.empty() && lines.back().text.back() == '=' &&
           quoted_printable(lines.back().text);
    if (soft) lines.back().text.pop_back();
    ++number;
    pos = end + 1;
  }
  return lines;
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
  std::string n = upper(name);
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

// Splits at a separator outside quotes.
std::vector<std::string> split_unquoted(std::string_view s, char sep) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : s) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == sep && !quoted)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool parse_property(const Line& l, VcardProperty& p) {
  size_t colon = value_start(l.text);
  if (colon == std::string_view::npos) return false;
  p.line = l.number;
  p.value = l.text.substr(colon + 1);
  std::vector<std::string> head = split_unquoted(std::string_view(l.text).substr(0, colon), ';');
  std::string name = head[0];
  if (size_t dot = name.rfind('.'); dot != std::string::npos) {
    p.group = upper(name.substr(0, dot));
    name = name.substr(dot + 1);
  }
  p.name = upper(name);
  bool qp = false;
  int charset = 0;
  for (size_t i = 1; i < head.size(); ++i) {
    size_t eq = head[i].find('=');
    std::string key = eq == std::string::npos ? "TYPE" : upper(head[i].substr(0, eq));
    std::string value = eq == std::string::npos ? head[i] : head[i].substr(eq + 1);
    if ((key == "ENCODING" || key == "TYPE") && same_word(value, "QUOTED-PRINTABLE")) {
      qp = true;
      continue;
    }
    if (key == "CHARSET") {
      charset = charset_code_page(value);
      continue;
    }
    p.params.emplace_back(key, value);
  }
  if (qp) p.value = decode_quoted_printable(p.value);
  // Text in another character set (named, or 8-bit bytes that are no
  // UTF-8, as Outlook writes them) becomes UTF-8.
  if (charset == 0 && !is_utf8(p.value)) charset = 1252;
  if (charset != 0) p.value = dbf::to_utf8(p.value, charset);
  return !p.name.empty();
}

std::string unescape(std::string_view s) {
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
  for (const auto& [name, value] : params) {
    if (name != "TYPE") continue;
    for (const auto& t : split_unquoted(value, ','))
      if (same_word(t, type)) return true;
  }
  return false;
}

std::string VcardProperty::text() const {
  return unescape(value);
}

std::vector<std::string> VcardProperty::components() const {
  std::vector<std::string> parts;
  std::string raw;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      raw += value[i];
      raw += value[++i];
    } else if (value[i] == ';') {
      parts.push_back(unescape(raw));
      raw.clear();
    } else {
      raw += value[i];
    }
  }
  parts.push_back(unescape(raw));
  return parts;
}

VcardText parse_vcards(std::string_view text) {
  VcardText out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Line> lines = unfold(text);
  Vcard* card = nullptr;
  for (const Line& l : lines) {
    VcardProperty p;
    bool ok = parse_property(l, p);
    if (ok && p.name == "BEGIN" && same_word(p.value, "VCARD")) {
      if (card) card->error = "it has no END:VCARD";
      out.cards.push_back(Vcard{l.number, {}, {}});
      card = &out.cards.back();
      continue;
    }
    if (!card) {
      // Blank lines aside, a vCard file starts with its first card.
      if (out.cards.empty()) {
        out.error = "line " + std::to_string(l.number) + " is not the BEGIN:VCARD of a card";
        return out;
      }
      continue;  // stray text between cards
    }
    if (ok && p.name == "END" && same_word(p.value, "VCARD")) {
      card = nullptr;
      continue;
    }
    if (!ok) {
      if (card->error.empty())
        card->error = "line " + std::to_string(l.number) + " is not a property";
      continue;
    }
    card->properties.push_back(std::move(p));
  }
  if (card) card->error = "it has no END:VCARD";
  if (out.cards.empty()) out.error = "it holds no BEGIN:VCARD";
  return out;
}

std::string vcard_escape(std::string_view text) {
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
