#pragma once
// The DOS machine's memory: the first megabyte, with addresses wrapping at
// 1 MiB as on a PC whose A20 line is off (old programs count on it). The
// program's own writes are told apart from the engine's, so that a write
// into the text buffer can switch the view to the full screen while the
// engine's own drawing of console text does not. The ROM at F0000h holds
// the engine's interrupt entry points: the program cannot write there.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bx::engine {

constexpr uint32_t kMemorySize = 0x100000;
constexpr uint32_t kAddressMask = kMemorySize - 1;
constexpr uint32_t kVideoStart = 0xA0000;
constexpr uint32_t kRomStart = 0xF0000;

// The linear address of seg:off.
constexpr uint32_t lin(uint16_t seg, uint16_t off) {
  return (static_cast<uint32_t>(seg) << 4) + off;
}

class Memory {
 public:
  Memory() : bytes_(kMemorySize, 0) {}

  uint8_t read8(uint32_t a) const { return bytes_[a & kAddressMask]; }
  uint16_t read16(uint32_t a) const { return static_cast<uint16_t>(read8(a) | read8(a + 1) << 8); }
  uint32_t read32(uint32_t a) const {
    return read16(a) | static_cast<uint32_t>(read16(a + 2)) << 16;
  }
  uint16_t read16(uint16_t seg, uint16_t off) const { return read16(lin(seg, off)); }

  // The engine's writes: anywhere, the ROM included.
  void poke8(uint32_t a, uint8_t v) {
    a &= kAddressMask;
    bytes_[a] = v;
    if (a >= kVideoStart && a < kRomStart) video_dirty_ = true;
  }
  void poke16(uint32_t a, uint16_t v) {
    poke8(a, static_cast<uint8_t>(v));
    poke8(a + 1, static_cast<uint8_t>(v >> 8));
  }
  void poke32(uint32_t a, uint32_t v) {
    poke16(a, static_cast<uint16_t>(v));
    poke16(a + 2, static_cast<uint16_t>(v >> 16));
  }
  void poke16(uint16_t seg, uint16_t off, uint16_t v) { poke16(lin(seg, off), v); }

  // The program's writes (through the CPU): not into the ROM; a write to
  // the video memory marks it as addressed by the program.
  void store(uint32_t a, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) {
      uint32_t at = (a + static_cast<uint32_t>(i)) & kAddressMask;
      if (at >= kVideoStart) {
        if (at >= kRomStart) continue;
        video_dirty_ = true;
        video_addressed_ = true;
      }
      bytes_[at] = static_cast<uint8_t>(v);
    }
  }
  uint32_t load(uint32_t a, int bytes) const {
    a &= kAddressMask;
    if (a + static_cast<uint32_t>(bytes) <= kMemorySize) {
      uint32_t v = 0;
      std::memcpy(&v, &bytes_[a], static_cast<size_t>(bytes));
      return v;
    }
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | read8(a + static_cast<uint32_t>(i));
    return v;
  }

  // Blocks, wrapping at 1 MiB as the CPU's addresses do.
  std::string read_block(uint32_t a, size_t n) const;
  void write_block(uint32_t a, std::string_view data);
  void fill(uint32_t a, size_t n, uint8_t v);
  // A text ended by a zero byte (at most max bytes, without the zero).
  std::string read_asciz(uint32_t a, size_t max = 128) const;
  // A text ended by "$" (DOS's string output), at most max bytes.
  std::string read_dollar(uint32_t a, size_t max = 65536) const;

  // The text buffers (B0000h-BFFFFh and the graphics window) changed since
  // the last take; whether the program itself wrote there.
  bool take_video_dirty() {
    bool d = video_dirty_;
    video_dirty_ = false;
    return d;
  }
  bool video_addressed() const { return video_addressed_; }
  void clear_video_addressed() { video_addressed_ = false; }

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;
  bool video_dirty_ = false;
  bool video_addressed_ = false;
};

}  // namespace bx::engine
