#pragma once
// The Call command of the contact manager: one of the current contact's
// numbers dialled through the modem for a voice call, or a numeric page
// with the user's own number as the call-back number.
#include <string>
#include <string_view>

namespace bx {

// An absent telephone number, as an empty "999-999-9999" field stores it.
inline constexpr std::string_view kBlankPhone = "   -   -    ";

// Whether a number holds any digit (the blank phone value, an empty text
// and a half-blank value from a hand-edited file hold none).
bool has_number(std::string_view number);

// What follows "ATDT" for a number of the form "999-999-9999": "1" and the
// area code unless the area code is the user's own (or left blank, a local
// number), then the last 9 characters with their hyphens, which the modem
// skips.
std::string dial_digits(std::string_view number, std::string_view own_area);

// Whether a number can follow "ATDT" on the modem's command line as it is:
// digits, blanks, * and #, the signs of a written number (+ - ( )) and the
// dial modifiers of the modem's command (the pause ",", W to wait for the
// dial tone, T and P for tone and pulse, ! to flash, @ to wait for quiet).
// Anything else (a line break from an imported file above all) could end
// the dial command and give the modem a command of its own.
bool dialable(std::string_view number);

// Dials or pages the contact of the current record of the contact table.
// Asks for the user's own number when the configuration has none, and for
// the number to call unless the contact has exactly one.
void call_contact();

}  // namespace bx
