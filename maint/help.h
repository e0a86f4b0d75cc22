#pragma once
namespace bx {
// Shows the help text of the current help context (G.H) in the help
// window: BRAXOLIN.HLP from the current directory, else the one installed
// with the program. Nothing for context 0; while the window is open the
// context is 0, so that F1 there does nothing. Afterwards the caller finds
// its screen, colours, cursor and context as they were and no key left.
void HELP();
}  // namespace bx
