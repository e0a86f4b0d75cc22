#include "engine/mcb.h"

#include <algorithm>

namespace bx::engine {
namespace {

constexpr int kMaxBlocks = 0xA000;  // more headers than paragraphs: a loop

}  // namespace

bool MemoryBlocks::read(uint16_t seg, Block* b) const {
  uint32_t at = lin(seg, 0);
  b->seg = seg;
  b->type = static_cast<char>(mem_.read8(at));
  b->owner = mem_.read16(at + 1);
  b->size = mem_.read16(at + 3);
  if (b->type != 'M' && b->type != 'Z') return false;
  // A block must end inside memory, the last one at its end.
  uint32_t next = static_cast<uint32_t>(seg) + b->size + 1;
  return b->type == 'Z' ? next <= 0x10000 : next < end_;
}

void MemoryBlocks::write(const Block& b) {
  uint32_t at = lin(b.seg, 0);
  mem_.poke8(at, static_cast<uint8_t>(b.type));
  mem_.poke16(at + 1, b.owner);
  mem_.poke16(at + 3, b.size);
}

void MemoryBlocks::init() {
  Block b{first_, 'Z', 0, static_cast<uint16_t>(end_ - first_ - 1)};
  mem_.fill(lin(first_, 0), 16, 0);
  write(b);
}

bool MemoryBlocks::merge() {
  Block b;
  uint16_t seg = first_;
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (!read(seg, &b)) return false;
    if (b.type == 'Z') return true;
    Block n;
    uint16_t next = static_cast<uint16_t>(seg + b.size + 1);
    if (!read(next, &n)) return false;
    if (b.owner == 0 && n.owner == 0) {
      b.type = n.type;
      b.size = static_cast<uint16_t>(b.size + n.size + 1);
      write(b);
      continue;  // the same block may take the next one as well
    }
    seg = next;
  }
  return false;
}

bool MemoryBlocks::is_block(uint16_t header) const {
  Block b;
  uint16_t seg = first_;
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (!read(seg, &b)) return false;
    if (seg == header) return true;
    if (b.type == 'Z' || seg > header) return false;
    seg = static_cast<uint16_t>(seg + b.size + 1);
  }
  return false;
}

int MemoryBlocks::allocate(uint16_t paras, uint16_t owner, uint16_t* seg, uint16_t* largest) {
  *largest = 0;
  if (!merge()) return 7;
  Block b, pick{};
  bool found = false;
  uint16_t at = first_;
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (!read(at, &b)) return 7;
    if (b.owner == 0) {
      *largest = std::max(*largest, b.size);
      if (b.size >= paras) {
        bool better =
            !found || strategy == kLastFit || (strategy == kBestFit && b.size < pick.size);
        if (better) pick = b;
        found = true;
        if (strategy == kFirstFit) break;
      }
    }
    if (b.type == 'Z') break;
    at = static_cast<uint16_t>(at + b.size + 1);
  }
  if (!found) return 8;
  if (pick.size > paras) {
    uint16_t rest = static_cast<uint16_t>(pick.size - paras - 1);
    if (strategy == kLastFit) {
      // The upper end of the block: the free part stays below.
      Block low{pick.seg, 'M', 0, rest};
      Block high{static_cast<uint16_t>(pick.seg + rest + 1), pick.type, owner, paras};
      write(low);
      write(high);
      mem_.fill(lin(high.seg, 8), 8, 0);
      *seg = static_cast<uint16_t>(high.seg + 1);
      return 0;
    }
    Block tail{static_cast<uint16_t>(pick.seg + paras + 1), pick.type, 0, rest};
    write(tail);
    pick.type = 'M';
    pick.size = paras;
  }
  pick.owner = owner;
  write(pick);
  mem_.fill(lin(pick.seg, 8), 8, 0);
  *seg = static_cast<uint16_t>(pick.seg + 1);
  return 0;
}

int MemoryBlocks::free(uint16_t seg) {
  uint16_t header = static_cast<uint16_t>(seg - 1);
  if (!is_block(header)) return 9;
  Block b;
  read(header, &b);
  b.owner = 0;
  write(b);
  return merge() ? 0 : 7;
}

int MemoryBlocks::resize(uint16_t seg, uint16_t paras, uint16_t* max) {
  *max = 0;
  uint16_t header = static_cast<uint16_t>(seg - 1);
  if (!merge()) return 7;
  if (!is_block(header)) return 9;
  Block b;
  read(header, &b);
  uint32_t room = b.size;
  Block n;
  if (b.type == 'M' && read(static_cast<uint16_t>(header + b.size + 1), &n) && n.owner == 0)
    room += n.size + 1u;
  if (paras > room) {
    *max = static_cast<uint16_t>(room);
    return 8;
  }
  if (room != b.size) {  // take the free block that follows
    b.type = n.type;
    b.size = static_cast<uint16_t>(room);
  }
  if (b.size > paras) {
    Block tail{static_cast<uint16_t>(header + paras + 1), b.type, 0,
               static_cast<uint16_t>(b.size - paras - 1)};
    write(tail);
    b.type = 'M';
    b.size = paras;
  }
  write(b);
  return merge() ? 0 : 7;
}

void MemoryBlocks::free_owned(uint16_t owner) {
  Block b;
  uint16_t at = first_;
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (!read(at, &b)) return;
    if (b.owner == owner) {
      b.owner = 0;
      write(b);
    }
    if (b.type == 'Z') break;
    at = static_cast<uint16_t>(at + b.size + 1);
  }
  merge();
}

void MemoryBlocks::set_owner(uint16_t seg, uint16_t owner) {
  uint16_t header = static_cast<uint16_t>(seg - 1);
  Block b;
  if (is_block(header) && read(header, &b)) {
    b.owner = owner;
    write(b);
  }
}

void MemoryBlocks::set_name(uint16_t seg, std::string_view name) {
  uint32_t at = lin(static_cast<uint16_t>(seg - 1), 8);
  for (size_t i = 0; i < 8; ++i)
    mem_.poke8(at + i, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

uint16_t MemoryBlocks::size_of(uint16_t seg) const {
  uint16_t header = static_cast<uint16_t>(seg - 1);
  Block b;
  if (!is_block(header) || !read(header, &b)) return 0;
  return b.size;
}

uint16_t MemoryBlocks::largest_free() const {
  Block b;
  uint16_t best = 0, at = first_;
  // Free blocks that follow one another count as one, as allocate()
  // joins them first.
  uint32_t run = 0;
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (!read(at, &b)) break;
    if (b.owner == 0) {
      run = run == 0 ? b.size : run + b.size + 1;
      best = static_cast<uint16_t>(std::max<uint32_t>(best, std::min<uint32_t>(run, 0xFFFF)));
    } else {
      run = 0;
    }
    if (b.type == 'Z') break;
    at = static_cast<uint16_t>(at + b.size + 1);
  }
  return best;
}

}  // namespace bx::engine
