#pragma once
// vCard text (versions 2.1, 3.0 and 4.0): folded lines, properties with
// parameters, escaped and structured values; the quoted-printable values of
// version 2.1 (soft line breaks, "=XX" bytes) in the character set their
// CHARSET names, all as UTF-8.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bx {

struct VcardProperty {
  int line = 0;       // where it starts, from 1
  std::string name;   // upper case, without its group ("TEL")
  std::string group;  // upper case ("ITEM1"), or empty
  // Parameters in upper case with their values as written, unquoted
  // ("TYPE", "work,voice"); a bare 2.1 type ("HOME") has the name "TYPE".
  // ENCODING=QUOTED-PRINTABLE and CHARSET are spent on the value.
  std::vector<std::pair<std::string, std::string>> params;
  std::string value;  // UTF-8, as written otherwise: escapes are still in it

  // Whether a TYPE parameter names the type (in any case).
  bool has_type(std::string_view type) const;
  // The value unescaped, and the components of a structured value (N, ADR,
  // ORG) split at their semicolons, each unescaped.
  std::string text() const;
  std::vector<std::string> components() const;
};

struct Vcard {
  int line = 0;  // of BEGIN:VCARD
  std::vector<VcardProperty> properties;
  std::string error;  // empty, or why the card is unusable
};

struct VcardText {
  std::vector<Vcard> cards;
  std::string error;  // empty, or why the text is no vCard text
};

VcardText parse_vcards(std::string_view text);
// The same card by card, as they are read: f is called with each; the
// error when the text is no vCard text (f is then never called).
std::string each_vcard(std::string_view text, const std::function<void(const Vcard&)>& f);

// A text value with backslashes, commas, semicolons and line breaks
// escaped.
std::string vcard_escape(std::string_view text);

// One content line folded at 75 bytes (never inside a UTF-8 character),
// ended with CR LF.
std::string vcard_line(std::string_view line);

}  // namespace bx
