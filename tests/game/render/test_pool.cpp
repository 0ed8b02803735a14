// The texture manager's pool and list: block numbers, the 2048th member,
// forward merging, and lookups by index.
#include <gtest/gtest.h>

#include <memory>

#include "TexMgr.h"

namespace {

// Tests the pool and list under TexMgr by byte offsets and block sizes, with no device. A node
// costs 20 bytes, 8 for itself and 12 for the block header, and the pool starts as a single free
// block. Adding a node splits the free block, DeleteAll only marks blocks free, and FindFreeBlock
// joins free neighbours when it next searches. The nodes hold invented addresses from Fake, which
// must not be followed as pointers.
class Pool : public ::testing::Test {
 protected:
  void SetUp() override {
    m_mgr = std::make_unique<TexMgr>();
    m_mgr->Initialize();
  }
  void TearDown() override {
    // The members below are not heap members: empty the list without
    // freeing them.
    m_mgr->DeleteAll();
  }
  TexMember* Fake(uintptr_t n) { return reinterpret_cast<TexMember*>(n * 16); }
  std::unique_ptr<TexMgr> m_mgr;
};

TEST_F(Pool, StartsAsOneFreeBlockAndTheFirstNodeTakesTwentyBytes) {
  // 99 is a wrong start value, so that finding 0 proves the call wrote it.
  uint32_t offset = 99;
  MemBlockHeader* block = m_mgr->FindFreeBlock(&offset);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(block->size, 40948u);
  // MemLinker::Add is named in full because TexMgr has its own Add, which loads a texture.
  ASSERT_TRUE(m_mgr->MemLinker::Add(Fake(1)));
  MemBlockHeader* first = m_mgr->BlockAt(0);
  EXPECT_EQ(first->used, 1);
  EXPECT_EQ(first->size, 8u);
  MemBlockHeader* rest = m_mgr->BlockAt(20);
  EXPECT_EQ(rest->offset, 20u);
  EXPECT_EQ(rest->size, 40928u);
  EXPECT_EQ(rest->used, 0);
  EXPECT_EQ(m_mgr->MemberOf(m_mgr->Head()), Fake(1));
}

TEST_F(Pool, Serves2047NodesAndRefusesThe2048th) {
  for (uintptr_t i = 1; i <= 2047; ++i) ASSERT_TRUE(m_mgr->MemLinker::Add(Fake(i))) << i;
  EXPECT_FALSE(m_mgr->MemLinker::Add(Fake(2048)));
  EXPECT_EQ(m_mgr->Count(), 2047u);
  // 2047 nodes of 20 bytes use 40940, which leaves a block with 8 bytes free. A node would just
  // fit, yet Add refuses it.
  MemBlockHeader* last = m_mgr->BlockAt(2047 * 20);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->used, 0);
  EXPECT_EQ(last->size, 8u);
  // Newest first; GetAt counts from the oldest.
  EXPECT_EQ(m_mgr->MemberOf(m_mgr->Head()), Fake(2047));
  EXPECT_EQ(m_mgr->MemberOf(m_mgr->GetAt(0)), Fake(1));
  EXPECT_EQ(m_mgr->MemberOf(m_mgr->GetAt(2046)), Fake(2047));
  EXPECT_EQ(m_mgr->GetAt(2047), nullptr);
}

TEST_F(Pool, DeleteAllFreesTheNodesAndTheNextSearchMergesThemForward) {
  for (uintptr_t i = 1; i <= 5; ++i) ASSERT_TRUE(m_mgr->MemLinker::Add(Fake(i)));
  m_mgr->DeleteAll();
  EXPECT_EQ(m_mgr->Count(), 0u);
  EXPECT_EQ(m_mgr->Head(), nullptr);
  for (uint32_t i = 0; i < 5; ++i) {
    MemBlockHeader* block = m_mgr->BlockAt(i * 20);
    EXPECT_EQ(block->used, 0) << i;
    EXPECT_EQ(block->size, 8u) << i;
  }
  uint32_t offset = 99;
  MemBlockHeader* merged = m_mgr->FindFreeBlock(&offset);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(offset, 0u);
  // The rest after five nodes was 40948 - 100 = 40848 bytes; joining the five blocks gives back
  // the 100.
  EXPECT_EQ(merged->size, 40948u);
}

TEST_F(Pool, GetAtOnAnEmptyListOrPastTheCountGivesNull) {
  EXPECT_EQ(m_mgr->GetAt(0), nullptr);
  ASSERT_TRUE(m_mgr->MemLinker::Add(Fake(1)));
  EXPECT_EQ(m_mgr->GetAt(1), nullptr);
  EXPECT_EQ(m_mgr->MemberOf(m_mgr->GetAt(0)), Fake(1));
}

TEST_F(Pool, TerminatedManagerTakesNoMembers) {
  m_mgr->Terminate();
  EXPECT_EQ(m_mgr->PoolStart(), nullptr);
  EXPECT_EQ(m_mgr->PoolSize(), 0u);
  EXPECT_EQ(m_mgr->Add(nullptr, "a.bmp", "./", 2, 64, 64, nullptr), nullptr);
  EXPECT_EQ(m_mgr->Find("a.bmp"), nullptr);
  m_mgr->Initialize();
  EXPECT_EQ(m_mgr->Count(), 0u);
}

}  // namespace
