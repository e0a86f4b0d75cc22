#pragma once
// Output that goes on for a while (printed labels echoed on the screen):
// INKEY() without a wait checks for a key without showing the screen, so
// such a loop shows its progress at a pace a reader can follow, rather than
// sending every change to the terminal.
namespace bx {

// Whether the cells were last shown on the terminal at least ms ago (or the
// clock was set back since); then it is time for flush_screen().
bool flush_due(int ms);

}  // namespace bx
