#pragma once
// The code page a table declares in its language driver byte (header byte
// 29), and the conversion of its text to and from CP437, the character set
// of the screen, and UTF-8, the host's. Tables made by other programs are
// often in code page 850 or 1252, or 852, 866, 1250 or 1251; their text is
// shown and edited in CP437 and stored back in the table's own code page.
// A table of a code page without a table here can be read, never written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bx::dbf {

// The code page a driver byte declares; 437 for no driver byte, one that
// names 437, or one that no program we know writes.
int declared_code_page(uint8_t driver);
// Whether text of the code page can be converted (and so written).
bool code_page_supported(int cp);

// Text of a table in code page cp as CP437 ('?' for a character the screen
// lacks), and CP437 text in code page cp ('?' for a character cp lacks).
// Code page 437 passes unchanged; so does every ASCII byte.
std::string to_cp437(std::string_view text, int cp);
std::string from_cp437(std::string_view text, int cp);

// Text of code page cp as UTF-8 (U+FFFD for a byte it leaves unassigned),
// and UTF-8 in code page cp: nothing when a character has no place there,
// which lacking then names (as it stands, or "\xNN" for a byte that is no
// UTF-8).
std::string to_utf8(std::string_view text, int cp);
std::optional<std::string> from_utf8(std::string_view utf8, int cp, std::string* lacking = nullptr);

}  // namespace bx::dbf
