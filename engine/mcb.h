#pragma once
// DOS memory blocks: the chain of memory control blocks (a 16-byte header
// "M" or "Z", owner, size in paragraphs, program name) over conventional
// memory, as DOS keeps it and as programs that walk it read it. Results are
// DOS error codes: 7 for a damaged chain, 8 for too little memory, 9 for a
// block that is not one.
#include <cstdint>
#include <string_view>

#include "engine/memory.h"

namespace bx::engine {

class MemoryBlocks {
 public:
  enum Strategy { kFirstFit = 0, kBestFit = 1, kLastFit = 2 };

  MemoryBlocks(Memory& memory, uint16_t first_mcb, uint16_t end_segment)
      : mem_(memory), first_(first_mcb), end_(end_segment) {}

  // One free block over all of conventional memory.
  void init();
  uint16_t first() const { return first_; }

  // A block of paras paragraphs for owner: its segment (after the header)
  // in *seg, or error 8 with the largest free block in *largest.
  int allocate(uint16_t paras, uint16_t owner, uint16_t* seg, uint16_t* largest);
  int free(uint16_t seg);
  // New size of the block at seg; error 8 with the largest size it could
  // have in *max.
  int resize(uint16_t seg, uint16_t paras, uint16_t* max);
  void free_owned(uint16_t owner);
  void set_owner(uint16_t seg, uint16_t owner);
  // The program name DOS keeps in the header of a program's blocks.
  void set_name(uint16_t seg, std::string_view name);
  // Size of the block at seg, or 0 when seg holds none.
  uint16_t size_of(uint16_t seg) const;
  uint16_t largest_free() const;

  Strategy strategy = kFirstFit;

 private:
  struct Block {
    uint16_t seg;  // of the header
    char type;
    uint16_t owner;
    uint16_t size;
  };
  bool read(uint16_t seg, Block* b) const;
  void write(const Block& b);
  // Joins free blocks that follow one another; false for a damaged chain.
  bool merge();
  bool is_block(uint16_t header) const;

  Memory& mem_;
  uint16_t first_;
  uint16_t end_;
};

}  // namespace bx::engine
