#pragma once
// The main screen's layout: the title bar, the description box, the
// calendar and key-help panel with its mouse hot spots, and the buttons of
// one menu in two columns.
#include <string>

namespace bx {

// Buttons that fit on the screen: 18 in their place (rows 4 to 20), and
// four more over the description box (rows 22 and 24).
inline constexpr int kMaxButtons = 22;

// Clears the screen and draws everything but the buttons for the menu with
// the key menu_key ("MAIN MENU" or a category key); with a mouse, also
// registers the hot spots of the help, maintenance, Esc and calendar keys.
void MAIN_FRAME(const std::string& menu_key);

// Defines and draws button n (from 1) of a menu of total buttons: its hot
// key is the letter 64 + n, its message the description long_text, and its
// neighbours those of two columns.
void MAIN_BUTTON(int n, int total, const std::string& short_name, const std::string& long_text);

}  // namespace bx
