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

// What F7 (ask true: the prompt on row) or a find-again (the text looked
// for last) looks for, in the form of the text searched: UTF-8, or CP437
// for a text of the screen's code page. Nothing when the prompt was left,
// when nothing was looked for yet, or when a CP437 text cannot hold it;
// note then says why, where the user should hear it.
std::optional<std::string> text_to_find(bool ask, int row, int left, int right, bool utf8,
                                        std::string& note);

}  // namespace bx
