/*
 * Walks the pool header by header, each step landing at offset + 12 + size, and returns a free
 * block without marking it used; the caller splits and marks it, as MemLinker::Add does.
 */
#include "MemCommon.h"

MemBlockHeader* MemCommon::BlockAt(uint32_t offset) const {
  if (!m_poolStart || uint64_t(offset) + kHeaderSize > m_poolSize) return nullptr;
  return reinterpret_cast<MemBlockHeader*>(m_poolStart + offset);
}

MemBlockHeader* MemCommon::FindFreeBlock(uint32_t* offset) {
  uint32_t at = 0;
  while (MemBlockHeader* block = BlockAt(at)) {
    if (!block->used) {
      for (;;) {
        uint64_t end = uint64_t(at) + kHeaderSize + block->size;
        if (end >= m_poolSize) break;
        MemBlockHeader* next = BlockAt(uint32_t(end));
        if (!next || next->used) break;
        // The swallowed header turns into payload as well: sizes 8 and 20 merge to 40.
        block->size += kHeaderSize + next->size;
      }
      if (block->size >= kMinTakenPayload) {
        if (offset) *offset = at;
        return block;
      }
    }
    uint64_t next = uint64_t(at) + kHeaderSize + block->size;
    if (next >= m_poolSize) break;
    at = uint32_t(next);
  }
  return nullptr;
}
