#pragma once
// The terminal check ("braxolin --keytest"): every code page 437 character
// in a double-line box, the colours, the code and name of each key pressed
// and the cell of each mouse click, so that users can see what their
// terminal delivers. Esc twice ends it.
#include <string>

namespace bx {

void KEYTEST();

// The keyboard name of a key code ("Alt-=", "Home / Ctrl-A", "'a'").
std::string key_name(int code);

}  // namespace bx
