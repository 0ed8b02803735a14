/*
 * Keeps texture members in a linked list whose nodes are carved from a pool, with the member
 * pointers held apart in a slot table. Add pushes at the head, while DeleteAll peels nodes off the
 * tail and marks their blocks free for the pool's next search to merge. Attach has to come before
 * Add, and again after DeleteAll, which lets go of the pool.
 */
#include "MemLinker.h"

#include "Log.h"

void MemLinker::Attach(MemCommon* pool) {
  m_pool = pool;
  m_base = pool ? pool->PoolStart() : nullptr;
  m_limit = pool ? pool->PoolSize() : 0;
  m_head = 0;
  m_count = 0;
  for (TexMember*& slot : m_slots) slot = nullptr;
}

MemLinkerNode* MemLinker::NodeAt(uint32_t payloadOffset) const {
  if (payloadOffset == 0 || !m_base || uint64_t(payloadOffset) + sizeof(MemLinkerNode) > m_limit) return nullptr;
  return reinterpret_cast<MemLinkerNode*>(m_base + payloadOffset);
}

TexMember* MemLinker::MemberOf(const MemLinkerNode* node) const {
  if (!node || node->member == 0 || node->member > kMaxSlots) return nullptr;
  return m_slots[node->member - 1];
}

bool MemLinker::Add(TexMember* member) {
  if (!m_pool) return false;
  uint32_t offset = 0;
  MemBlockHeader* block = m_pool->FindFreeBlock(&offset);
  if (!block) return false;
  // Headers lie 20 bytes apart, so offset 40 gives slot 2, stored in the node as 3 because 0 means
  // none.
  uint32_t slot = offset / MemCommon::kMinTakenPayload;
  if (slot >= kMaxSlots) return false;

  // Split: the node takes 8 bytes, the free rest starts right behind it.
  uint32_t restOffset = offset + MemCommon::kMinTakenPayload;
  // The new header fits inside the block, which has at least 20 payload bytes; with exactly 20 the
  // rest is a free block of size 0.
  MemBlockHeader* rest = m_pool->BlockAt(restOffset);
  rest->offset = restOffset;
  rest->size = block->size - MemCommon::kMinTakenPayload;
  rest->used = 0;
  block->size = sizeof(MemLinkerNode);
  block->used = 1;

  uint32_t payload = offset + MemCommon::kHeaderSize;
  MemLinkerNode* node = NodeAt(payload);
  m_slots[slot] = member;
  node->member = slot + 1;
  node->next = m_head;
  m_head = payload;
  ++m_count;
  return true;
}

MemLinkerNode* MemLinker::GetAt(uint32_t index) {
  if (index >= m_count) return nullptr;
  // The head is the newest, so the node at index lies count - 1 - index
  // steps down the list.
  MemLinkerNode* node = Head();
  for (uint32_t steps = m_count - 1 - index; steps > 0 && node; --steps) node = Next(node);
  if (!node) Log(0, "MemLinker::can't find object. target index is [%d]", int(index));
  return node;
}

bool MemLinker::DeleteAll() {
  for (uint32_t n = m_count; n > 0; --n) {
    // Take the oldest node off the end of the list.
    MemLinkerNode* oldest = nullptr;
    if (m_count > 1) {
      // Index 1 is the second oldest node; clearing its link drops the oldest from the list.
      MemLinkerNode* before = GetAt(1);
      oldest = Next(before);
      if (before) before->next = 0;
    } else {
      oldest = Head();
      m_head = 0;
    }
    --m_count;
    if (!oldest) continue;
    if (oldest->member != 0 && oldest->member <= kMaxSlots) m_slots[oldest->member - 1] = nullptr;
    oldest->member = 0;
    auto payload = uint32_t(reinterpret_cast<uint8_t*>(oldest) - m_base);
    reinterpret_cast<MemBlockHeader*>(m_base + payload - MemCommon::kHeaderSize)->used = 0;
  }
  m_head = 0;
  m_pool = nullptr;
  return true;
}
