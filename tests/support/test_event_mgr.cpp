// The event queue: order, the type-2 collapse, record reads and concurrent use.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CEventMgr.h"

namespace {

// Tests event records, which are lists of 32-bit words with a read position, and the process-wide
// queue that passes them between threads. Records are built from plain words, pushed, then popped
// and compared as words again. Because the queue outlives each test, tests that use it run on a
// fixture that empties it first.
CEventData record(std::vector<uint32_t> words) {
  CEventData data;
  for (uint32_t word : words) data.PushInt(word);
  return data;
}

// Pops until the queue reports empty, returning the records oldest first.
std::vector<std::vector<uint32_t>> drain() {
  std::vector<std::vector<uint32_t>> records;
  CEventData out;
  while (qor::GetEventMgr()->PopEvent(out)) records.push_back(out.GetWords());
  return records;
}

class EventMgr : public testing::Test {
 protected:
  void SetUp() override { drain(); }
};

}  // namespace

TEST_F(EventMgr, RecordsComeOutInPushOrderReadFromTheirFirstWord) {
  qor::CEventMgr* queue = qor::GetEventMgr();
  EXPECT_EQ(queue, qor::CEventMgr::GetInstance());
  for (uint32_t type : {106u, 108u, 110u}) {
    CEventData data = record({type, type + 1});
    data.ReadInt();  // a record read before the push is queued rewound
    queue->PushEvent(data);
  }
  for (uint32_t type : {106u, 108u, 110u}) {
    CEventData out;
    ASSERT_TRUE(queue->PopEvent(out));
    EXPECT_EQ(out.ReadInt(), type);
    EXPECT_EQ(out.ReadInt(), type + 1);
  }
  CEventData untouched = record({7});
  // A failed pop leaves the caller's record as it was.
  EXPECT_FALSE(queue->PopEvent(untouched));
  EXPECT_EQ(untouched.GetWords(), std::vector<uint32_t>{7});
}

TEST_F(EventMgr, ConsecutiveTypeTwoRecordsCollapse) {
  qor::CEventMgr* queue = qor::GetEventMgr();
  queue->PushEvent(record({2, 10}));
  queue->PushEvent(record({2, 20}));
  // The newer record wins: {2, 20} replaces {2, 10}.
  EXPECT_EQ(drain(), (std::vector<std::vector<uint32_t>>{{2, 20}}));

  queue->PushEvent(record({2, 10}));
  // A record of another type in between breaks the run, so both type-2 records survive.
  queue->PushEvent(record({5}));
  queue->PushEvent(record({2, 20}));
  EXPECT_EQ(drain().size(), 3u);

  // The queue was empty at the second push: nothing to collapse.
  queue->PushEvent(record({2, 10}));
  drain();
  queue->PushEvent(record({2, 20}));
  EXPECT_EQ(drain(), (std::vector<std::vector<uint32_t>>{{2, 20}}));
}

TEST(EventData, ReadsIntsStringsAndChars) {
  CEventData data = record({106, 65, 66, 0, 7});
  EXPECT_EQ(data.ReadInt(), 106u);
  // Reads 65 and 66 and consumes the zero word, leaving 7 next.
  EXPECT_EQ(data.ReadWString(), u"AB");
  EXPECT_EQ(data.ReadInt(), 7u);
  EXPECT_TRUE(data.IsSuccessRead());
  // 0 is also a legal word, so only the flag shows that the record ran out.
  EXPECT_EQ(data.ReadInt(), 0u);
  EXPECT_FALSE(data.IsSuccessRead());
  EXPECT_EQ(data.ReadWString(), u"");

  CEventData pushed;
  pushed.PushInt(0x1FF);
  pushed.PushWString(u"\U0001F600");
  // The character lies outside the 16-bit range and becomes two surrogates, one per word, before
  // the closing zero.
  EXPECT_EQ(pushed.GetWords(), (std::vector<uint32_t>{0x1FF, 0xD83D, 0xDE00, 0}));
  // Takes a whole word but keeps its low byte: 0x1FF gives 0xFF.
  EXPECT_EQ(pushed.ReadChar(), 0xFF);
  EXPECT_EQ(pushed.ReadWString(), u"\U0001F600");

  // A string without its zero word stops at the end of the record.
  CEventData open = record({0x10041, 0x42});
  EXPECT_EQ(open.ReadWString(), u"AB");
  EXPECT_FALSE(open.IsSuccessRead());
}

TEST_F(EventMgr, ConcurrentPushAndPopKeepOrder) {
  constexpr uint32_t kRecords = 20000;
  qor::CEventMgr* queue = qor::GetEventMgr();
  std::thread producer([queue] {
    // Type 100 avoids the type-2 collapse, which would drop records and leave the loop below
    // waiting forever.
    for (uint32_t i = 0; i < kRecords; ++i) queue->PushEvent(record({100, i}));
  });
  std::vector<uint32_t> seen;
  CEventData out;
  while (seen.size() < kRecords) {
    // An empty queue only means the producer is behind; the count decides when to stop.
    if (queue->PopEvent(out)) {
      EXPECT_EQ(out.ReadInt(), 100u);
      seen.push_back(out.ReadInt());
    } else {
      std::this_thread::yield();
    }
  }
  // A thread that is still joinable when destroyed ends the process.
  producer.join();
  for (uint32_t i = 0; i < kRecords; ++i) ASSERT_EQ(seen[i], i);
}
