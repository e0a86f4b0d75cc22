#pragma once
// The header of a DOS program file, read without trust: an "MZ" (or "ZM")
// .EXE header with its relocations, checked against the file it stands in,
// or a .COM image. Also what kind of program a file is beyond real mode: a
// Windows or OS/2 program, or one made for a DOS extender.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/memory.h"

namespace bx::engine {

struct Relocation {
  uint16_t offset;
  uint16_t segment;
};

struct ExeImage {
  bool exe = false;          // an MZ program (else a .COM image)
  uint32_t image_start = 0;  // file offset of the load module
  uint32_t image_size = 0;   // bytes of the load module
  uint16_t min_alloc = 0;    // paragraphs wanted beyond the image
  uint16_t max_alloc = 0;
  uint16_t ss = 0, sp = 0, cs = 0, ip = 0;  // relative to the load segment
  std::vector<Relocation> relocations;
};

// What a program file is beyond a real-mode DOS program.
enum class ProgramKind {
  kDos,       // runs in real mode
  kExtender,  // protected mode through a DOS extender (LE/LX, DOS/4G, DPMI stubs)
  kWindows,   // a Windows or OS/2 program (NE, PE)
};

// Reads a program file's header. nullopt when the file claims to be an MZ
// program but its header does not fit the file (a damaged or hostile
// file); a .COM image is anything else of at most 65 280 bytes.
std::optional<ExeImage> read_program(std::string_view file, std::string* why = nullptr);
ProgramKind program_kind(std::string_view file);
// Copies a program's load module to load_seg:0000 and adds reloc to every
// word its relocations name (DOS loads a program with reloc = load_seg).
void place_image(Memory& mem, const ExeImage& img, std::string_view file, uint16_t load_seg,
                 uint16_t reloc);

}  // namespace bx::engine
