#include "MemLinker.h"

#include "Log.h"

void MemLinker::Attach(MemCommon* pool) {
  pool_ = pool;
  base_ = pool ? pool->PoolStart() : nullptr;
  limit_ = pool ? pool->PoolSize() : 0;
  head_ = 0;
  count_ = 0;
  for (TexMember*& slot : slots_) slot = nullptr;
}

MemLinkerNode* MemLinker::NodeAt(uint32_t payloadOffset) const {
  if (payloadOffset == 0 || !base_ || uint64_t(payloadOffset) + sizeof(MemLinkerNode) > limit_) return nullptr;
  return reinterpret_cast<MemLinkerNode*>(base_ + payloadOffset);
}

TexMember* MemLinker::MemberOf(const MemLinkerNode* node) const {
  if (!node || node->member == 0 || node->member > kMaxSlots) return nullptr;
  return slots_[node->member - 1];
}

bool MemLinker::Add(TexMember* member) {
  if (!pool_) return false;
  uint32_t offset = 0;
  MemBlockHeader* block = pool_->FindFreeBlock(&offset);
  if (!block) return false;
  uint32_t slot = offset / MemCommon::kMinTakenPayload;
  if (slot >= kMaxSlots) return false;

  // Split: the node takes 8 bytes, the free rest starts right behind it.
  uint32_t restOffset = offset + MemCommon::kMinTakenPayload;
  MemBlockHeader* rest = pool_->BlockAt(restOffset);
  rest->offset = restOffset;
  rest->size = block->size - MemCommon::kMinTakenPayload;
  rest->used = 0;
  block->size = sizeof(MemLinkerNode);
  block->used = 1;

  uint32_t payload = offset + MemCommon::kHeaderSize;
  MemLinkerNode* node = NodeAt(payload);
  slots_[slot] = member;
  node->member = slot + 1;
  node->next = head_;
  head_ = payload;
  ++count_;
  return true;
}

MemLinkerNode* MemLinker::GetAt(uint32_t index) {
  if (index >= count_) return nullptr;
  // The head is the newest, so the node at index lies count - 1 - index
  // steps down the list.
  MemLinkerNode* node = Head();
  for (uint32_t steps = count_ - 1 - index; steps > 0 && node; --steps) node = Next(node);
  if (!node) Log(0, "MemLinker::can't find object. target index is [%d]", int(index));
  return node;
}

bool MemLinker::DeleteAll() {
  for (uint32_t n = count_; n > 0; --n) {
    // Take the oldest node off the end of the list.
    MemLinkerNode* oldest = nullptr;
    if (count_ > 1) {
      MemLinkerNode* before = GetAt(1);
      oldest = Next(before);
      if (before) before->next = 0;
    } else {
      oldest = Head();
      head_ = 0;
    }
    --count_;
    if (!oldest) continue;
    if (oldest->member != 0 && oldest->member <= kMaxSlots) slots_[oldest->member - 1] = nullptr;
    oldest->member = 0;
    auto payload = uint32_t(reinterpret_cast<uint8_t*>(oldest) - base_);
    reinterpret_cast<MemBlockHeader*>(base_ + payload - MemCommon::kHeaderSize)->used = 0;
  }
  head_ = 0;
  pool_ = nullptr;
  return true;
}
