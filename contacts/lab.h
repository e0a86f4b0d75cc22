#pragma once
namespace bx {
// The label manager: mailing list and label printing.
void LAB();
}  // namespace bx
