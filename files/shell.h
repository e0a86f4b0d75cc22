#pragma once
namespace bx {
// The file handler: the file browser on the left, ten commands on the right.
void SHELL();
}  // namespace bx
