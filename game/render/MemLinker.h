// A singly linked list, newest first, whose nodes live in a MemCommon pool.
// Links are 32-bit so a node is 8 bytes on any machine: the next node is
// the pool offset of its payload (0 for none), the member a slot number
// (0 for none) into a table indexed by the node's place in the pool.
#pragma once
#include <cstdint>

#include "MemCommon.h"

class TexMember;

struct MemLinkerNode {
  uint32_t next;    // payload offset of the next (older) node; 0 at the oldest
  uint32_t member;  // slot + 1 of the member; 0 when cleared
};
static_assert(sizeof(MemLinkerNode) == 8, "nodes are 8 bytes");

class MemLinker {
 public:
  // One slot per possible node: nodes start on 20-byte steps of the pool.
  static constexpr uint32_t kMaxSlots = 2048;

  // Takes nodes from this pool from now on; the list starts empty.
  void Attach(MemCommon* pool);
  bool Add(TexMember* member);
  // Counting from the oldest node (0) to the newest (count - 1).
  MemLinkerNode* GetAt(uint32_t index);
  bool DeleteAll();

  MemLinkerNode* Head() const { return NodeAt(m_head); }
  MemLinkerNode* Next(const MemLinkerNode* node) const { return node ? NodeAt(node->next) : nullptr; }
  TexMember* MemberOf(const MemLinkerNode* node) const;
  uint32_t Count() const { return m_count; }

 protected:
  MemLinkerNode* NodeAt(uint32_t payloadOffset) const;

  uint32_t m_head = 0;          // payload offset of the newest node; 0 when empty
  MemCommon* m_pool = nullptr;  // where the nodes come from
  uint32_t m_count = 0;
  // The pool's storage as it was attached: the nodes stay reachable there
  // even after the pool itself has been reset.
  uint8_t* m_base = nullptr;
  uint32_t m_limit = 0;
  TexMember* m_slots[kMaxSlots] = {};
};
