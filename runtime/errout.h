#pragma once
// The standard error output of the program. Text written while the screen
// is taken over would garble it and vanish with the next repaint, so it is
// held and written once the terminal has been given back.
#include <string>
#include <string_view>

namespace bx {

// Writes CP437 text (CR LF as line ends) to standard error, or holds it
// while the screen is taken over.
void OUTERR(std::string_view text);
// Writes out the held text. The program calls this after it has given the
// terminal back in its normal state, before it ends.
void release_errout();
// Takes the held text without writing it (for tests and for a caller that
// shows it another way).
std::string take_held_errout();

}  // namespace bx
