#pragma once
namespace bx {
// Shows the help text of the current help context (G.H); nothing for 0.
void HELP();
}  // namespace bx
