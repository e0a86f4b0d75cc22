#pragma once
// Frames of the pop-up boxes of the maintenance screens, for DISPBOX.
namespace bx {

// Double lines across, single lines down, blank fill.
inline constexpr const char* POP_FRAME = "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3 ";
// No visible frame: border and fill blank.
inline constexpr const char* PANEL = "         ";

}  // namespace bx
