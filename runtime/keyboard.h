#pragma once
// Keyboard services: timed key reads, the last key, keys bound to actions in
// every wait of a form, picker, editor or button menu, typed-ahead text and
// the keystroke ring.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "runtime/key_action.h"

namespace bx {

// Reads a key without waiting; 0 when none.
int INKEY();
// Waits up to seconds for a key (0: without limit); 0 when none came.
int INKEY(double seconds);
int LASTKEY();
// Next key without taking it; 0 when none is waiting.
int NEXTKEY();
// Empties the type-ahead and queues the text, one key per byte.
void CMD_KEYBOARD(std::string_view text);
// The same with key codes.
void KEYBOARD_KEYS(const std::vector<int>& keys);
// Appends one key code to the keystroke ring (15 keys); false when full.
bool ring_put(int key);
// Discards every pending key: type-ahead, ring and unread terminal input.
void CLEAR_TYPEAHEAD();

// Binds an action to a key (an empty action removes the binding); returns
// the former action.
KeyAction SETKEY(int key, KeyAction action);
// The action bound to a key, or nullptr.
const KeyAction* SETKEY(int key);
// Runs the action bound to key, if any, and tells whether there was one.
bool run_setkey(int key, const KeyCall& call = {});

// The routine a mouse press is handed to (row, column of the cell); an
// empty routine removes it.
void set_mouse_routine(std::function<void(int row, int col)> routine);

}  // namespace bx
