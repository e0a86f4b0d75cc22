// Fuzz target: any bytes as a DOS program file, through the loader's
// reading of the header, the check for what kind of program it is, and
// the placing of its image with its relocations into the machine's memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/exe_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  bx::engine::program_kind(file);
  auto img = bx::engine::read_program(file);
  if (!img) return 0;
  if (img->image_start + img->image_size > size) std::abort();
  static bx::engine::Memory memory;
  // As DOS loads it: after a PSP, as low as a program goes.
  bx::engine::place_image(memory, *img, file, 0x0110, 0x0110);
  return 0;
}
