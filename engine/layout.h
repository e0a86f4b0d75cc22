#pragma once
// Where the engine puts its own parts in the DOS machine's memory.
#include <cstdint>

namespace bx::engine::layout {

// DOS's data (0060:0000): the critical error and InDOS flags, the list of
// lists, the country tables.
constexpr uint16_t kDosSeg = 0x0060;
constexpr uint16_t kErrorModeOff = 0x0000;
constexpr uint16_t kInDosOff = 0x0001;
constexpr uint16_t kListOfListsOff = 0x0020;  // the first MCB's segment 2 bytes before
constexpr uint16_t kUpperTableOff = 0x0080;   // word 128, then 128 bytes
constexpr uint16_t kTerminatorTableOff = 0x0110;
constexpr uint16_t kCollateTableOff = 0x0130;  // word 256, then 256 bytes
constexpr uint16_t kDbcsTableOff = 0x0240;
constexpr uint16_t kMediaByteOff = 0x0250;

// The first memory control block; conventional memory ends at A000h.
constexpr uint16_t kFirstMcb = 0x0100;
constexpr uint16_t kMemoryEnd = 0xA000;

// The ROM: an entry point of 8 bytes for every vector, then routines.
constexpr uint16_t kRomSeg = 0xF000;
constexpr uint16_t kEntrySize = 8;
constexpr uint16_t kCaseMapOff = 0x0900;
constexpr uint16_t kCall5Off = 0x0910;
constexpr uint16_t kTablesOff = 0x0A00;  // zeroed parameter tables

// Internal routines called through the ROM (not interrupts programs use).
constexpr uint8_t kCaseMapCall = 0xC1;
constexpr uint8_t kCall5Call = 0xC5;

}  // namespace bx::engine::layout
