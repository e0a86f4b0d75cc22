#pragma once
// The code page a table declares in its language driver byte (header byte
// 29), and the conversion of its text to and from CP437, the character set
// of the screen. Tables made by other programs are often in code page 850
// or 1252; their text is shown and edited in CP437 and stored back in the
// table's own code page.
#include <cstdint>
#include <string>
#include <string_view>

namespace bx::dbf {

// 437, 850 or 1252; 437 for no driver byte or one not known.
int code_page_of(uint8_t driver);

// Text of a table in code page cp as CP437 ('?' for a character the screen
// lacks), and CP437 text in code page cp ('?' for a character cp lacks).
// Code page 437 passes unchanged; so does every ASCII byte.
std::string to_cp437(std::string_view text, int cp);
std::string from_cp437(std::string_view text, int cp);

}  // namespace bx::dbf
