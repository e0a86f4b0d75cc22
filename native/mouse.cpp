#include "native/mouse.h"

#include <array>

#include "runtime/keyboard.h"
#include "runtime/rt_state.h"

namespace bx {
namespace {
// The map is written by the screens and read by the event routine.
std::array<uint8_t, 2000>& hot_map() {
  static std::array<uint8_t, 2000> map{};
  return map;
}
bool& cursor_shown() {
  static bool shown = false;
  return shown;
}
}  // namespace

bool MS_ON() {
  Terminal* t = rt_terminal();
  if (!t || !t->has_mouse()) return false;
  hot_map().fill(0);
  set_mouse_routine(mouse_event);
  return true;
}

void MS_OFF() {
  if (Terminal* t = rt_terminal()) t->enable_mouse(false);
  set_mouse_routine(nullptr);
  hot_map().fill(0);
  cursor_shown() = false;
}

void CR_ON() {
  if (Terminal* t = rt_terminal()) t->enable_mouse(true);
  cursor_shown() = true;
}

void CR_OFF() {
  if (Terminal* t = rt_terminal()) t->enable_mouse(false);
  hot_map().fill(0);
  cursor_shown() = false;
}

MouseState SAVE_MOUSE() {
  return MouseState{hot_map(), cursor_shown()};
}

void REST_MOUSE(const MouseState& state) {
  if (Terminal* t = rt_terminal()) t->enable_mouse(state.shown);
  cursor_shown() = state.shown;
  hot_map() = state.map;
}

void KEYS(int first_cell, int count, int key) {
  for (int i = 0; i < count; ++i) {
    int cell = first_cell + i;
    if (cell < 0) continue;
    if (cell > 1999) break;
    hot_map()[cell] = static_cast<uint8_t>(key & 0xFF);
  }
}

uint8_t hot_spot(int cell) {
  return cell >= 0 && cell < 2000 ? hot_map()[cell] : 0;
}

void mouse_event(int row, int col) {
  if (row < 0 || row > 24 || col < 0 || col > 79) return;
  uint8_t code = hot_map()[row * 80 + col];
  if (code != 0) ring_put(code);
}

}  // namespace bx
