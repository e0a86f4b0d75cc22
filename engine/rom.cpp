// The machine as a program finds it at start: the interrupt vectors
// pointing at the ROM's entry points, the BIOS data area, DOS's tables and
// the root process (the command interpreter's PSP) with the standard
// handles.
#include <cstring>
#include <vector>

#include "engine/bios_data.h"
#include "engine/layout.h"
#include "engine/session.h"

namespace bx::engine {
namespace {

// What sits at a vector's entry point.
enum class Entry {
  kPlain,     // IRET: nothing happens
  kService,   // STI, our service, RETF 2 (flags as the service left them)
  kDisk,      // our service, RETF (INT 25h/26h leave the flags on the stack)
  kHardware,  // our service, IRET
  kTimer,     // our service, INT 1Ch, IRET
};

Entry entry_of(int n) {
  switch (n) {
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x1A:
    case 0x20:
    case 0x21:
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2F:
    case 0x33:
    case 0x67:
      return Entry::kService;
    case 0x25:
    case 0x26:
      return Entry::kDisk;
    case 0x00:
    case 0x06:
    case 0x0D:
    case 0x09:
    case 0x1B:
    case 0x22:
    case 0x23:
    case 0x24:
      return Entry::kHardware;
    case 0x08:
      return Entry::kTimer;
    default:
      return Entry::kPlain;
  }
}

}  // namespace

void Session::build_machine() {
  using namespace layout;
  // The ROM's entry points.
  for (int n = 0; n < 256; ++n) {
    uint32_t at = lin(kRomSeg, static_cast<uint16_t>(n * kEntrySize));
    auto b = static_cast<uint8_t>(n);
    std::vector<uint8_t> code;
    switch (entry_of(n)) {
      case Entry::kPlain:
        code = {0xCF};
        break;
      case Entry::kService:
        code = {0xFB, 0x0F, 0x0B, b, 0xCA, 0x02, 0x00};
        break;
      case Entry::kDisk:
        code = {0xFB, 0x0F, 0x0B, b, 0xCB};
        break;
      case Entry::kHardware:
        code = {0x0F, 0x0B, b, 0xCF};
        break;
      case Entry::kTimer:
        code = {0x0F, 0x0B, b, 0xCD, 0x1C, 0xCF};
        break;
    }
    for (uint8_t c : code) mem_.poke8(at++, c);
    cpu_.set_vector(static_cast<uint8_t>(n), kRomSeg, static_cast<uint16_t>(n * kEntrySize));
    cpu_.set_entry(static_cast<uint8_t>(n), kRomSeg, static_cast<uint16_t>(n * kEntrySize),
                   entry_of(n) == Entry::kService || entry_of(n) == Entry::kDisk);
  }
  // The code page's upper case for the country information's far call.
  {
    uint32_t at = lin(kRomSeg, kCaseMapOff);
    for (uint8_t c : {uint8_t{0x0F}, uint8_t{0x0B}, kCaseMapCall, uint8_t{0xCB}})
      mem_.poke8(at++, c);
    at = lin(kRomSeg, kCall5Off);
    for (uint8_t c : {uint8_t{0x0F}, uint8_t{0x0B}, kCall5Call}) mem_.poke8(at++, c);
  }
  // CP/M's CALL 5 lands at 0000:00C0 (F01D:FEF0 wrapped at 1 MiB), where
  // DOS keeps a far jump to its handler.
  mem_.poke8(0xC0, 0xEA);
  mem_.poke16(0xC1, kCall5Off);
  mem_.poke16(0xC3, kRomSeg);
  // Parameter tables some programs look at: present, and empty.
  for (uint8_t n : {0x1D, 0x1E, 0x1F, 0x41, 0x43, 0x46}) cpu_.set_vector(n, kRomSeg, kTablesOff);

  // The BIOS data area.
  mem_.fill(bda::kBase, 0x100, 0);
  mem_.poke16(bda::kEquipment, 0x4020);  // a printer, 80 x 25 colour, no floppy
  mem_.poke16(bda::kMemoryKb, 640);
  mem_.poke8(bda::kVideoSwitches, 0x09);
  mem_.poke8(bda::kVgaFlags, 0x11);
  mem_.poke8(bda::kVideoControl, 0x60);
  mem_.poke8(bda::kKeyFlags3, 0x10);  // an enhanced keyboard
  keys_.reset();
  video_.set_mode(3);

  // DOS's data.
  uint32_t dos = lin(kDosSeg, 0);
  mem_.fill(dos, 0x300, 0);
  uint32_t lol = dos + kListOfListsOff;
  mem_.poke16(lol - 2, kFirstMcb);
  mem_.poke16(lol + 0x10, 512);         // largest sector
  mem_.poke8(lol + 0x20, 26);           // block devices
  mem_.poke8(lol + 0x21, 26);           // LASTDRIVE
  mem_.poke32(lol + 0x22, 0xFFFFFFFF);  // the NUL device: last in the chain
  mem_.poke16(lol + 0x26, 0x8004);
  mem_.write_block(lol + 0x2C, "NUL     ");
  uint32_t upper = dos + kUpperTableOff;
  mem_.poke16(upper, 128);
  for (int c = 0x80; c < 0x100; ++c)
    mem_.poke8(upper + 2 + static_cast<uint32_t>(c - 0x80),
               static_cast<uint8_t>(dos_upper(static_cast<char>(c))));
  uint32_t term = dos + kTerminatorTableOff;
  static constexpr char kIllegal[] = ".\"/\\[]:|<>+=;,";
  mem_.poke16(term, 8 + sizeof kIllegal - 1);
  {
    uint32_t at = term + 2;
    for (uint8_t b : {uint8_t{1}, uint8_t{0}, uint8_t{0xFF}, uint8_t{0}, uint8_t{0}, uint8_t{0x20},
                      uint8_t{2}, static_cast<uint8_t>(sizeof kIllegal - 1)})
      mem_.poke8(at++, b);
    mem_.write_block(at, std::string_view(kIllegal, sizeof kIllegal - 1));
  }
  uint32_t collate = dos + kCollateTableOff;
  mem_.poke16(collate, 256);
  for (int c = 0; c < 256; ++c)
    mem_.poke8(collate + 2 + static_cast<uint32_t>(c),
               static_cast<uint8_t>(dos_upper(static_cast<char>(c))));
  mem_.poke8(dos + kMediaByteOff, 0xF8);

  blocks_.init();
}

}  // namespace bx::engine
