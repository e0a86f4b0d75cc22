#pragma once
namespace bx {
// The main loop of the menu screen: shows the current menu, runs its
// buttons and dispatches the choice, until the run ends.
void MAIN_LOOP();
}  // namespace bx
