#pragma once
namespace bx {
// The contact manager: address and telephone book with modem dialling.
void CONMAN();
}  // namespace bx
