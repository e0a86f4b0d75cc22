#pragma once
// Ctrl-C from the terminal is read as Esc everywhere. An editor in which
// Esc throws typed work away asks whether that Esc was a Ctrl-C.

namespace bx {

// True when the last key read came as Ctrl-C.
bool last_key_was_break();

}  // namespace bx
