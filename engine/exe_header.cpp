#include "engine/exe_header.h"

#include <algorithm>
#include <array>

namespace bx::engine {
namespace {

// The largest .COM image: a 64 KiB segment less the PSP.
constexpr size_t kMaxCom = 0x10000 - 0x100;
// Most paragraphs conventional memory can give a program.
constexpr uint32_t kMaxParagraphs = 0xA000;

uint16_t word_at(std::string_view f, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(f[at]) | static_cast<uint8_t>(f[at + 1]) << 8);
}

std::nullopt_t damaged(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<ExeImage> read_program(std::string_view f, std::string* why) {
  ExeImage img;
  bool mz = f.size() >= 2 && ((f[0] == 'M' && f[1] == 'Z') || (f[0] == 'Z' && f[1] == 'M'));
  if (!mz) {
    if (f.size() > kMaxCom) return damaged(why, "too large for a .COM program");
    img.image_size = static_cast<uint32_t>(f.size());
    return img;
  }
  if (f.size() < 0x1C) return damaged(why, "header cut short");
  img.exe = true;
  uint16_t last_page = word_at(f, 2), pages = word_at(f, 4), relocs = word_at(f, 6);
  uint16_t header_paras = word_at(f, 8);
  img.min_alloc = word_at(f, 0x0A);
  img.max_alloc = word_at(f, 0x0C);
  img.ss = word_at(f, 0x0E);
  img.sp = word_at(f, 0x10);
  img.ip = word_at(f, 0x14);
  img.cs = word_at(f, 0x16);
  uint16_t reloc_at = word_at(f, 0x18);
  uint32_t header_bytes = static_cast<uint32_t>(header_paras) * 16;
  if (pages == 0 || header_bytes < 0x1C) return damaged(why, "no program in the header");
  // The file size the header claims: last_page bytes of the last page.
  uint32_t claimed = static_cast<uint32_t>(pages) * 512;
  if (last_page != 0) {
    if (last_page >= 512) return damaged(why, "page count out of range");
    claimed -= 512 - last_page;
  }
  if (header_bytes > f.size() || header_bytes > claimed)
    return damaged(why, "header larger than the file");
  // DOS loads what the header claims; a file cut short loads what there is
  // (some packers leave the count high), but no claim beyond memory counts.
  if ((claimed - header_bytes + 15) / 16 >= kMaxParagraphs)
    return damaged(why, "image larger than memory");
  uint32_t end = std::min<uint32_t>(claimed, static_cast<uint32_t>(f.size()));
  img.image_start = header_bytes;
  img.image_size = end - header_bytes;
  if (relocs != 0) {
    if (static_cast<uint32_t>(reloc_at) + static_cast<uint32_t>(relocs) * 4 > f.size())
      return damaged(why, "relocations beyond the file");
    img.relocations.reserve(relocs);
    for (uint32_t i = 0; i < relocs; ++i) {
      Relocation r{word_at(f, reloc_at + i * 4), word_at(f, reloc_at + i * 4 + 2)};
      // Every relocation must patch a word of the image itself.
      uint32_t target = static_cast<uint32_t>(r.segment) * 16 + r.offset;
      if (target + 2 > img.image_size) return damaged(why, "relocation outside the program");
      img.relocations.push_back(r);
    }
  }
  return img;
}

ProgramKind program_kind(std::string_view f) {
  if (f.size() < 0x40 || !(f[0] == 'M' && f[1] == 'Z')) return ProgramKind::kDos;
  // A new-style executable behind the DOS stub.
  uint32_t next = static_cast<uint32_t>(word_at(f, 0x3C)) | static_cast<uint32_t>(word_at(f, 0x3E))
                                                                << 16;
  if (word_at(f, 0x18) >= 0x40 && next >= 0x40 && next <= f.size() - 2) {
    std::string_view sig = f.substr(next, 2);
    if (sig == "PE" || sig == "NE") return ProgramKind::kWindows;
    if (sig == "LE" || sig == "LX") return ProgramKind::kExtender;
  }
  // The stubs of the common DOS extenders name themselves early on.
  static constexpr std::array<std::string_view, 9> kStubs = {"DOS/4G",  "DOS/16M",  "PMODE/W",
                                                             "CWSDPMI", "Phar Lap", "DOS32A",
                                                             "WDOSX",   "go32stub", "CauseWay"};
  std::string_view head = f.substr(0, std::min<size_t>(f.size(), 0x8000));
  for (auto s : kStubs)
    if (head.find(s) != std::string_view::npos) return ProgramKind::kExtender;
  return ProgramKind::kDos;
}

void place_image(Memory& mem, const ExeImage& img, std::string_view file, uint16_t load_seg,
                 uint16_t reloc) {
  mem.write_block(lin(load_seg, 0), file.substr(img.image_start, img.image_size));
  for (const auto& r : img.relocations) {
    uint32_t at = lin(static_cast<uint16_t>(load_seg + r.segment), r.offset);
    mem.poke16(at, static_cast<uint16_t>(mem.read16(at) + reloc));
  }
}

}  // namespace bx::engine
