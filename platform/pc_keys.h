#pragma once
// The PC keyboard's BIOS codes (scan code << 8 | character) of keys, as a
// DOS program reads them through INT 16h. The runtime's key codes fold some
// keys together (Home and Ctrl-A are both 1), so the key decoder gives the
// BIOS code of the key it actually saw as well.
namespace bx {

// The BIOS code of a key given by its runtime code (keys.h); codes 1-31 are
// the cursor and editing keys they stand for. 0 for a code with none.
int pc_key(int runtime_code);
// The BIOS code of Ctrl with a letter (either case).
int pc_ctrl_letter(char letter);
// The BIOS code of a character typed (CP437); characters outside ASCII
// come with scan code 0, as typed on the numeric keypad with Alt.
int pc_char(int cp437);

}  // namespace bx
