#pragma once
// Finding text in the editor and the viewer: the prompt for what to find,
// and the match, which ignores the case of the letters A to Z.
#include <optional>
#include <string>
#include <string_view>

namespace bx {

// Where needle next starts in text at or after from, or npos.
size_t find_text(std::string_view text, std::string_view needle, size_t from = 0);

// Asks for the text to find in a field on a row, columns left..right,
// offering the last one the run looked for. The answer as host text
// (UTF-8: what was typed, any character included), or nothing on Esc or an
// empty answer. The text looked for last is kept for the next prompt and
// for find_again().
std::optional<std::string> ask_find(int row, int left, int right);
// The text looked for last ("" when none).
const std::string& last_find();

// The text to find in text of the screen's code page (CP437): nothing when
// it holds a character CP437 lacks, so that it cannot be there.
std::optional<std::string> find_in_cp437(std::string_view utf8);

}  // namespace bx
