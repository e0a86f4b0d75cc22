#pragma once
namespace bx {
// The file picker: lets the user choose a file and types its full path into
// the keyboard buffer, so that it arrives in the entry field about to be
// edited. A path longer than the field's room is refused with a message
// (typed, it would be cut or run on into the next field), and the list
// stays open. Always true (used as the entry condition of path fields).
bool DIRMENU(int room = 128);
}  // namespace bx
