#pragma once
// The mouse: screens never read mouse coordinates; they register hot spots,
// cells of a 2000-cell map that each stand for a key code. A press on such a
// cell puts that key into the keystroke ring.
#include <array>
#include <cstdint>

namespace bx {

// Tests for a mouse and installs the mouse event routine; true when the
// terminal reports mouse presses.
bool MS_ON();
// Hides the mouse and removes the event routine.
void MS_OFF();
// Shows the mouse cursor (the terminal reports presses while it is shown).
void CR_ON();
// Hides the mouse cursor and clears the whole hot-spot map.
void CR_OFF();
// Writes the low byte of key into count cells from first_cell (row * 80 +
// column); cells beyond 1999 are left alone.
void KEYS(int first_cell, int count, int key);
// The map byte of a cell (0: no hot spot).
uint8_t hot_spot(int cell);
// The hot-spot map and whether the mouse cursor is shown: a pop-up that
// takes the mouse over gives the screen below its own back afterwards.
struct MouseState {
  std::array<uint8_t, 2000> map{};
  bool shown = false;
};
MouseState SAVE_MOUSE();
void REST_MOUSE(const MouseState& state);
// The mouse event routine: a press on a cell with a key code appends that
// key to the keystroke ring (dropped when the ring is full).
void mouse_event(int row, int col);

}  // namespace bx
