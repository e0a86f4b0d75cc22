#pragma once
// Where things are in the first kilobytes of the DOS machine: the BIOS data
// area at 0040:0000 that programs read directly, and the places the engine
// gives to its own DOS.
#include <cstdint>

namespace bx::engine::bda {

constexpr uint32_t kBase = 0x400;
constexpr uint32_t kEquipment = 0x410;      // word: installed hardware
constexpr uint32_t kMemoryKb = 0x413;       // word: conventional memory in KiB
constexpr uint32_t kKeyFlags = 0x417;       // byte: Shift, Ctrl, Alt, locks
constexpr uint32_t kKeyFlags2 = 0x418;      // byte
constexpr uint32_t kKeyHead = 0x41A;        // word: offset of the next key
constexpr uint32_t kKeyTail = 0x41C;        // word: offset of the next free slot
constexpr uint32_t kKeyBuffer = 0x41E;      // 16 words
constexpr uint32_t kVideoMode = 0x449;      // byte
constexpr uint32_t kColumns = 0x44A;        // word
constexpr uint32_t kPageSize = 0x44C;       // word: bytes of a text page
constexpr uint32_t kPageStart = 0x44E;      // word: offset of the active page
constexpr uint32_t kCursorPos = 0x450;      // 8 words: column, row of each page
constexpr uint32_t kCursorShape = 0x460;    // word: end line, start line
constexpr uint32_t kActivePage = 0x462;     // byte
constexpr uint32_t kCrtcPort = 0x463;       // word: 3D4h colour, 3B4h mono
constexpr uint32_t kModeControl = 0x465;    // byte
constexpr uint32_t kTicks = 0x46C;          // dword: timer ticks since midnight
constexpr uint32_t kMidnight = 0x470;       // byte: midnight passed
constexpr uint32_t kBreakFlag = 0x471;      // byte: bit 7 set by Ctrl-Break
constexpr uint32_t kKeyBufStart = 0x480;    // word: buffer start offset
constexpr uint32_t kKeyBufEnd = 0x482;      // word: buffer end offset
constexpr uint32_t kRows = 0x484;           // byte: rows - 1
constexpr uint32_t kCharHeight = 0x485;     // word
constexpr uint32_t kVideoControl = 0x487;   // byte
constexpr uint32_t kVideoSwitches = 0x488;  // byte
constexpr uint32_t kVgaFlags = 0x489;       // byte
constexpr uint32_t kKeyFlags3 = 0x496;      // byte: enhanced keyboard
constexpr uint32_t kKeyLeds = 0x497;        // byte

// Ticks of the PC's timer per day (1 193 180 Hz / 65 536).
constexpr uint32_t kTicksPerDay = 0x1800B0;

}  // namespace bx::engine::bda
