#pragma once
// The packed form of the help text: 7Fh stands for CR LF, 91h-CAh for a
// blank followed by the character 50h below, CBh for two blanks.
#include <optional>
#include <string>
#include <string_view>

namespace bx {

// Unpacks a packed text (at most 32767 characters are read).
std::string DECRYPT(std::string_view packed);
// Packs plain text so that DECRYPT gives it back; nothing when the text
// holds a byte that the packed form reserves (7Fh, 91h-CBh).
std::optional<std::string> pack_help_text(std::string_view plain);

}  // namespace bx
