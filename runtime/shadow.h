#pragma once
namespace bx {
// Sets the attribute of every cell of the rectangle, keeping the
// characters (attribute 8, dark grey on black, for every shadow).
void SHADOW(int top, int left, int bottom, int right, int attr = 8);
}  // namespace bx
