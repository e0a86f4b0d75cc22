#pragma once
// Output that goes on for a while (printed labels echoed on the screen):
// INKEY() without a wait checks for a key without showing the screen, so
// such a loop shows its progress at a pace a reader can follow rather than
// sending every change to the terminal.
namespace bx {

// Shows the cells (as flush_screen()) when they were last shown at least ms
// ago.
void flush_screen_every(int ms);

}  // namespace bx
