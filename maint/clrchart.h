#pragma once
namespace bx {
// The colour chart: steps the 14 colour settings through the colour codes
// while a sample shows the working colours. The chosen colours are in the
// settings on return (nothing is written to disk). Always true, so that the
// configuration screen's cursor moves on.
bool CLRCHART();
}  // namespace bx
