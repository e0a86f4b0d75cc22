#pragma once
// Small routines shared by all screens: the message box, the title bar, the
// scroll bar, the mouse-only button, the pseudo-random generator, the
// password hash and the large-digit font.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared.h"

namespace bx {

// Pop-up message box without a frame, centred, with a shadow. Colours
// default to POPBOXFORE / POPBOXBACK. With wait the box waits for a key (F1
// runs the action bound to it, the help window once the start-up has bound
// it, and waits again) and then restores the screen; LASTKEY() is the key
// that closed it. Without wait it stays on the screen and returns.
void BOXER(const std::string& text, const std::string& fore = {}, const std::string& back = {},
           bool wait = true);
void BOXER(const std::vector<std::string>& lines, const std::string& fore = {},
           const std::string& back = {}, bool wait = true);

// Where BOXER puts a box's text: the row of its first line and the column
// every line starts at. A form or hot spots on a box's lines ask for this
// instead of repeating the box's arithmetic.
struct BoxText {
  int row;
  int col;
};
BoxText box_text_at(const std::string& text);
BoxText box_text_at(const std::vector<std::string>& lines);

// Clears the screen and draws the title bar (rows 0-2) for a screen name.
void SHOW_HEAD(std::string_view name);

// Scroll bar: build, draw empty, move the thumb.
ScrollBar SCROLLBARN(int top, int col, int bottom, int ignored, int start);
ScrollBar& SCROLLBARD(ScrollBar& bar);
ScrollBar& SCROLLBARU(ScrollBar& bar, int current, int total, bool force);

// A mouse-only button: text at (row, col), a hot spot as wide as hot giving
// the code of its first character, and the mouse cursor shown (true) or
// hidden with all hot spots cleared (false). Nothing without a mouse.
void MOUSY(std::optional<int> row, std::optional<int> col = std::nullopt,
           std::optional<std::string> text = std::nullopt,
           std::optional<std::string> hot = std::nullopt,
           std::optional<bool> cursor = std::nullopt);

// A whole number from 0 to n from the system's linear congruential
// generator; its seed starts as the seconds since midnight.
long RANDOM(long n);
void set_random_seed(double seed);

// An entry password in its stored form: 8 characters without blanks, two of
// salt and six of a slow salted hash. An empty password gives "".
std::string CODE(std::string_view password);
std::string CODE(std::string_view password, std::string_view salt);
// Whether a typed password matches a stored one (trimmed); an empty stored
// form matches only an empty password.
bool PASS_OK(std::string_view typed, std::string_view stored);

// The large digits of the clock: three text rows of ten glyphs (digit 0
// first), each three CP437 characters.
extern const std::array<std::array<std::string, 10>, 3> BIG_DIGITS;

}  // namespace bx
