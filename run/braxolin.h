#pragma once
// The main procedure of the menu system.
#include <string>
#include <vector>

namespace bx {

// Runs one start of the menu system with its command-line arguments
// (without the program name). Every run ends by returning or by
// ProgramExit.
void BRAXOLIN(const std::vector<std::string>& args);

// The hooks and key actions the start-up registers for the run: F1 (and
// the mouse's "F1 for Help") the help window, Ins the insert mode, and the
// clock wait of the button menus. A test of a screen registers them too.
void register_hooks();

}  // namespace bx
