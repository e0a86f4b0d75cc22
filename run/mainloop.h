#pragma once
namespace bx {
// The main loop of the menu screen: shows the current menu (G.CMD_LINE2),
// runs its buttons from G.CHOICE and dispatches the choice, until the run
// ends by quitting or by a launch (ProgramExit).
[[noreturn]] void MAIN_LOOP();
}  // namespace bx
