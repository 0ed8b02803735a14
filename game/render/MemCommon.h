// A fixed pool carved into blocks: a 12-byte header, then the payload. Free
// blocks are found first-fit and merge forward with free neighbours while
// the search walks over them.
#pragma once
#include <cstdint>

struct MemBlockHeader {
  uint32_t offset;  // where this header starts, from the pool start
  uint32_t size;    // payload bytes after the header
  uint8_t used;
  uint8_t reserved[3];
};
static_assert(sizeof(MemBlockHeader) == 12, "block headers are 12 bytes");

class MemCommon {
 public:
  static constexpr uint32_t kHeaderSize = 12;
  // The smallest payload taken: an 8-byte node plus the next free header.
  static constexpr uint32_t kMinTakenPayload = 20;

  // The first free block (after merging the free blocks that follow it)
  // with at least kMinTakenPayload bytes, or null; *offset gets its offset.
  MemBlockHeader* FindFreeBlock(uint32_t* offset);
  MemBlockHeader* BlockAt(uint32_t offset) const;
  uint8_t* PoolStart() const { return m_poolStart; }
  uint32_t PoolSize() const { return m_poolSize; }

 protected:
  uint8_t* m_poolStart = nullptr;
  uint32_t m_poolSize = 0;
};
