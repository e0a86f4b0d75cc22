#pragma once
// Code page 437: the character set of the text screen. Every string the
// screens draw is a string of CP437 bytes; these conversions are used where
// the screen meets the host (terminal output, host file names).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bx {

// The Unicode code point that shows CP437 character c on a terminal.
char32_t cp437_to_unicode(uint8_t c);

// UTF-8 text of one CP437 character.
std::string cp437_utf8(uint8_t c);
// UTF-8 text of one code point.
std::string unicode_utf8(char32_t cp);

// A CP437 string as UTF-8 (each byte one glyph).
std::string cp437_to_utf8(std::string_view s);

// The CP437 character that shows code point cp, or -1 when CP437 lacks it.
int unicode_to_cp437(char32_t cp);

// A name typed on the screen (CP437) as the UTF-8 host name, in the case
// typed. A field filled with a host name (shown through utf8_to_cp437) that
// still shows it gives that name back with its exact bytes.
std::string typed_host_name(std::string_view typed, std::string_view filled = {});

// A UTF-8 string (for example a host file name) as CP437 for display; a
// character that CP437 lacks becomes '?'. Invalid UTF-8 bytes become '?'.
std::string utf8_to_cp437(std::string_view s);

// A UTF-8 string as CP437 without loss, or nothing when a character has no
// CP437 form or a byte is not UTF-8. lacking, when given, gets each such
// character once (a stray byte as \xHH), for telling the user.
std::optional<std::string> utf8_to_cp437_exact(std::string_view s, std::string* lacking = nullptr);

// The length of the strict UTF-8 character at s[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF) and its code point in cp; 0 when the
// bytes there are not one, -1 when they start one cut off by the end of s.
int utf8_char(std::string_view s, size_t i, char32_t& cp);
// Whether s is valid UTF-8 (plain ASCII is).
bool is_utf8(std::string_view s);
// Text leaving for the host by the one rule of the host boundary: valid
// UTF-8 (plain ASCII included) stays as it is; anything else is CP437 and
// becomes UTF-8.
std::string host_utf8(std::string_view s);

}  // namespace bx
