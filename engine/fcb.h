#pragma once
// File Control Blocks: DOS's parsing of a file name into one (INT 21h 29h,
// also used for the two FCBs in a new program's PSP).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/memory.h"

namespace bx::engine {

// Parses the front of text into the FCB at fcb (drive byte, 8 + 3 name) as
// INT 21h 29h does with the option bits in flags (1 skip leading
// separators, 2 keep the drive, 4 keep the name, 8 keep the extension when
// none is given). *used: the characters taken. Returns 0, 1 when the name
// holds wildcards, FFh for a drive that does not exist.
int parse_fcb_name(Memory& mem, std::string_view text, uint32_t fcb, uint8_t flags, size_t* used);

}  // namespace bx::engine
