#pragma once
namespace bx {
// The file picker: lets the user choose a file and types its full path into
// the keyboard buffer, so that it arrives in the entry field about to be
// edited. Always true (used as the entry condition of path fields).
bool DIRMENU();
}  // namespace bx
