#pragma once
// Terminal input bytes to the runtime's key codes. Terminals differ in what
// they send for the same key (xterm, the Linux console, rxvt, tmux), so the
// bytes are read raw and every known form is decoded here rather than
// through terminfo key names. The decoder is a pure function over the bytes
// that have arrived: the terminal calls it until it asks for more input.
#include <cstddef>
#include <string_view>

namespace bx {

// Byte 3 (Ctrl-C) has a code of its own, apart from PgDn's 3: on a terminal
// it means "stop", and the keyboard service hands it out as Esc.
constexpr int K_CTRL_C = 388;

// A lone Esc counts as the Esc key once no further byte has followed it
// within this time; faster bytes belong to an Alt key or a key sequence.
constexpr int kEscDelayMs = 25;
// A key sequence already under way (Esc "[" ...) gets longer to complete,
// so that a sequence split by a slow connection is not taken apart.
constexpr int kSequenceDelayMs = 250;

struct DecodedInput {
  enum Kind {
    kIncomplete,  // the bytes start a longer sequence: wait for more
    kKey,         // a key: `key` holds its runtime code
    kMouse,       // a mouse button press at `row`, `col` (terminal cells from 0)
    kSkip,        // bytes that stand for nothing the system uses: drop them
  } kind = kIncomplete;
  size_t used = 0;  // bytes taken from the front (0 when incomplete)
  int key = 0;
  int row = 0;
  int col = 0;
  // The PC keyboard's BIOS code of the key (platform/pc_keys.h), which
  // keeps apart keys that share a runtime code (Home and Ctrl-A).
  int pc = 0;
};

// Decodes the first event at the front of bytes (which must not be empty).
// timed_out tells that no byte has arrived for the delay that
// input_delay_ms() gave, so a prefix is settled instead of waited on: a lone
// Esc is the Esc key, Esc "O" is Alt-O, anything else unfinished is dropped.
DecodedInput decode_input(std::string_view bytes, bool timed_out);

// The key code of a typed character: its CP437 code (from 32 up), or
// char_key() for one CP437 lacks; 0 for a control character.
int key_for_char(char32_t cp);

// How long to wait for the rest of bytes that decode as incomplete.
int input_delay_ms(std::string_view bytes);

}  // namespace bx
