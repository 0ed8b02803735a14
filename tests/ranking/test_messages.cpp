// The ranking messages' exact bytes, parsing of every answer kind and of
// malformed ones, and the fetch and process stages that turn received
// packets into event records.
#include <gtest/gtest.h>

#include <vector>

#include "CEventMgr.h"
#include "CPacketFetch.h"
#include "CPacketProcess.h"
#include "GameEventStruct.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const CNetPacket& packet) { return Bytes(packet.GetData(), packet.GetData() + packet.GetSize()); }

CNetPacket PacketOf(const Bytes& bytes) {
  CNetPacket packet;
  packet.Set(bytes.data(), static_cast<int32_t>(bytes.size()));
  return packet;
}

// Writes a root holding the one request.
Bytes WriteRequest(GameEventStruct* request) {
  // Callers pass a freshly allocated request and do not use it again; only the root is released
  // here, after its bytes are in the packet.
  RankEventStruct* root = new RankEventStruct;
  root->AddChild(request);
  CNetPacket packet;
  root->Write(packet);
  root->Release();
  return BytesOf(packet);
}

// Parses a whole message as the process stage does; the caller releases it.
RankEventStruct* Parse(CNetPacket& packet) {
  // Rewinding makes the result independent of earlier reads or writes. The root's type byte is
  // then skipped, because the root's Read starts at the child count.
  packet.SetReadPosition(0);
  packet.ReadByte(nullptr);
  RankEventStruct* root = new RankEventStruct;
  root->Read(packet);
  return root;
}

// The pointers are borrowed from the tree, so they must not be used after the root is released.
std::vector<GameEventStruct*> Children(const GameEventStruct& node) {
  return std::vector<GameEventStruct*>(node.Begin(), node.End());
}

// Every record now on the process-wide queue, oldest first.
std::vector<CEventData> DrainEvents() {
  std::vector<CEventData> records;
  CEventData record;
  while (qor::GetEventMgr()->PopEvent(record)) records.push_back(record);
  return records;
}

// Takes its own copy, so the caller's record is not changed by taking out its words.
std::vector<uint32_t> Words(CEventData record) { return record.GetWords(); }

}  // namespace

TEST(RankMessages, RequestsHaveTheirExactBytes) {
  ScoreRequestStruct* score = new ScoreRequestStruct;
  score->name = u"AB";
  score->score = 1000;
  // Root type, a 32-bit child count of 1, the child's type, the name as 16-bit units with a zero
  // unit behind it, then the score. Numbers are little-endian: 1000 is 0x3E8, sent as E8 03 00 00.
  EXPECT_EQ(WriteRequest(score), (Bytes{0x65, 1, 0, 0, 0, 0x69, 0x41, 0, 0x42, 0, 0, 0, 0xE8, 3, 0, 0}));

  NewScoreRequestStruct* empty = new NewScoreRequestStruct;
  empty->score = 0x01020304;
  // An empty name still sends its two-byte terminator, and the score's four different bytes show
  // the byte order.
  EXPECT_EQ(WriteRequest(empty), (Bytes{0x65, 1, 0, 0, 0, 0x71, 0, 0, 4, 3, 2, 1}));

  const std::pair<GameEventStruct*, uint8_t> bare[] = {{new TopScoreRequestStruct, 0x6B},
                                                       {new VersionRequestStruct, 0x6D},
                                                       {new TimeRequestStruct, 0x6F},
                                                       {new NewTopScoreRequestStruct, 0x73}};
  // These requests have no fields, so each message ends after the child's type byte, six bytes in
  // all.
  for (const auto& [request, type] : bare) EXPECT_EQ(WriteRequest(request), (Bytes{0x65, 1, 0, 0, 0, type}));
}

TEST(RankMessages, AnswersReadBackFromTheirBytes) {
  // Written by the structs themselves: a root with every answer kind.
  RankEventStruct* out = new RankEventStruct;
  ScoreAcceptStruct* score = new ScoreAcceptStruct;
  // The first letter lies outside ASCII, so a name narrowed to 7 bits on the way would not compare
  // equal.
  score->name = u"\u00C9va";
  score->score = 77;
  score->value = 3;
  score->flag = true;
  out->AddChild(score);
  TopScoreAcceptStruct* top = new TopScoreAcceptStruct;
  // Builds "A" with 10 and "B" with 9; finding "B" as the last child later shows that the order of
  // the entries is kept.
  for (uint32_t i = 0; i < 2; ++i) {
    ScoreAcceptStruct* entry = new ScoreAcceptStruct;
    entry->name = i ? u"B" : u"A";
    entry->score = 10 - i;
    top->AddChild(entry);
  }
  out->AddChild(top);
  NewTopScoreAcceptStruct* newTop = new NewTopScoreAcceptStruct;
  // The entry keeps its default fields, as only its type and its place in the list are checked.
  newTop->AddChild(new NewScoreAcceptStruct);
  out->AddChild(newTop);
  CNetPacket packet;
  out->Write(packet);
  out->Release();

  RankEventStruct* in = Parse(packet);
  // True means that no read ran past the end of the message, so none of the values below is a
  // failure value.
  EXPECT_TRUE(packet.GetDatagram()->IsSuccessRead());
  const auto children = Children(*in);
  // The casts below pick children by position, so the count has to be right before they are used.
  ASSERT_EQ(children.size(), 3u);
  const auto& readScore = static_cast<ScoreAcceptStruct&>(*children[0]);
  EXPECT_EQ(readScore.GetType(), uint32_t(EVENT_SCORE_ACCEPT));
  EXPECT_EQ(readScore.name, u"\u00C9va");
  EXPECT_EQ(readScore.score, 77u);
  EXPECT_EQ(readScore.value, 3u);
  EXPECT_TRUE(readScore.flag);
  ASSERT_EQ(children[1]->GetChildCount(), 2u);
  EXPECT_EQ(static_cast<ScoreAcceptStruct*>(children[1]->GetLastChild())->name, u"B");
  EXPECT_EQ(children[2]->GetType(), uint32_t(EVENT_NEW_TOP_SCORE_ACCEPT));
  EXPECT_EQ(children[2]->GetFirstChild()->GetType(), uint32_t(EVENT_NEW_SCORE_ACCEPT));
  in->Release();

  // Version and time from hand-written bytes.
  CNetPacket versionTime =
      PacketOf({0x65, 2, 0, 0, 0, 0x6E, 7, 0, 0, 0, 0x70, 0xEA, 7, 12, 0, 31, 0, 23, 0, 59, 0, 1, 2});
  in = Parse(versionTime);
  const auto parts = Children(*in);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(static_cast<VersionAcceptStruct*>(parts[0])->version, 7u);
  const auto& time = static_cast<TimeAcceptStruct&>(*parts[1]);
  // Six 16-bit little-endian values: EA 07 is 0x07EA, or 2026, and the last pair 01 02 is 0x0201.
  // Different bytes in that pair make a swapped order visible.
  const uint16_t expected[6] = {2026, 12, 31, 23, 59, 0x0201};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(time.values[i], expected[i]);
  in->Release();
}

TEST(RankMessages, MalformedAnswersKeepWhatTheyHold) {
  struct Case {
    const char* name;
    Bytes bytes;
    // The types of the children that parsing should leave, in message order; bytes that build no
    // child are absent.
    std::vector<uint32_t> childTypes;
  };
  // A bad byte or count must not stop or prolong the parsing. 0x30 builds nothing, yet 0x6E behind
  // it still gives child 110. A count of 0xFFFFFFFF gives just the two children whose bytes are
  // there, and a count cut after two bytes gives none.
  const Case cases[] = {
      {"unknown child byte counts as a child", {0x65, 2, 0, 0, 0, 0x30, 0x6E, 9, 0, 0, 0}, {110}},
      {"event numbers are not children", {0x65, 4, 0, 0, 0, 0x65, 0x66, 0x68, 0x6D}, {109}},
      {"count larger than the message", {0x65, 0xFF, 0xFF, 0xFF, 0xFF, 0x6D, 0x6F}, {109, 111}},
      {"count missing", {0x65, 1, 0}, {}},
      {"empty after the root byte", {0x65}, {}},
      {"string without terminator", {0x65, 1, 0, 0, 0, 0x6A, 0x41, 0, 0x42}, {106}},
      {"request children are parsed too", {0x65, 1, 0, 0, 0, 0x69, 0x41, 0, 0, 0, 1, 0, 0, 0}, {105}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNetPacket packet = PacketOf(c.bytes);
    RankEventStruct* root = Parse(packet);
    std::vector<uint32_t> types;
    // The types are copied out as numbers, so they can be compared without holding on to the
    // children.
    for (GameEventStruct* child : Children(*root)) types.push_back(child->GetType());
    EXPECT_EQ(types, c.childTypes);
    root->Release();
  }

  // A version answer that stops after its type byte: the failure value.
  CNetPacket cut = PacketOf({0x65, 1, 0, 0, 0, 0x6E});
  RankEventStruct* root = Parse(cut);
  // The child exists although its payload is missing: the type byte alone creates it.
  ASSERT_EQ(root->GetChildCount(), 1u);
  EXPECT_EQ(static_cast<VersionAcceptStruct*>(root->GetFirstChild())->version, 0xFFFFFFFFu);
  // The failed read stays visible on the packet, which tells a real value of 0xFFFFFFFF from a
  // missing one.
  EXPECT_FALSE(cut.GetDatagram()->IsSuccessRead());
  root->Release();

  // A string cut off: the units it had, then 0xFFFF units; the numbers and
  // the flag behind it take the failure values.
  CNetPacket cutName = PacketOf({0x65, 1, 0, 0, 0, 0x6A, 0x41, 0, 0x42});
  root = Parse(cutName);
  const auto& entry = static_cast<ScoreAcceptStruct&>(*root->GetFirstChild());
  // Only a lower bound, since the name goes on with filler units after the two checked here.
  ASSERT_GE(entry.name.size(), 2u);
  EXPECT_EQ(entry.name[0], u'A');
  // The low byte 0x42 was present and the missing high byte reads as 0xFF, which together give
  // 0xFF42.
  EXPECT_EQ(entry.name[1], char16_t(0xFF42));  // its high byte was missing
  EXPECT_EQ(entry.score, 0xFFFFFFFFu);
  // A missing flag byte reads as non-zero, so a cut message yields true and not false.
  EXPECT_TRUE(entry.flag);
  root->Release();

  // Top lists: a foreign entry byte is skipped without its payload, and an
  // empty list builds no entries.
  const Bytes entry106 = {0x6A, 0x43, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 1};
  // The count of 3 covers both real entries and the lone 0x72 between them. If that byte were read
  // with a payload, it would swallow the second entry and the list would not end up with two.
  Bytes list = {0x65, 1, 0, 0, 0, 0x6C, 3, 0, 0, 0};
  list.insert(list.end(), entry106.begin(), entry106.end());
  list.push_back(0x72);
  list.insert(list.end(), entry106.begin(), entry106.end());
  CNetPacket skipped = PacketOf(list);
  root = Parse(skipped);
  EXPECT_EQ(root->GetFirstChild()->GetChildCount(), 2u);
  root->Release();
  // The list itself must still appear as a child of the root, only without entries.
  CNetPacket emptyList = PacketOf({0x65, 1, 0, 0, 0, 0x74, 0, 0, 0, 0});
  root = Parse(emptyList);
  ASSERT_EQ(root->GetChildCount(), 1u);
  EXPECT_EQ(root->GetFirstChild()->GetChildCount(), 0u);
  root->Release();
}

TEST(RankPacketStages, FetchKeepsOnlyRankingMessages) {
  CRankPacketFetch fetch;
  // Only the first byte decides: 13, 0x64 and 0x66 are dropped, while 0x65 passes even with a body
  // too short to hold a count. Malformed bodies are left to the process stage.
  for (const Bytes& bytes : {Bytes{13}, Bytes{0x64, 1}, Bytes{0x65, 0, 0, 0, 0}, Bytes{0x66, 1}, Bytes{0x65, 1}})
    fetch.GetSource()->push_back(PacketOf(bytes));
  fetch.Update();
  // Rejected packets leave the source as well, so they are not looked at again on the next Update.
  EXPECT_TRUE(fetch.GetSource()->empty());
  ASSERT_EQ(fetch.GetOutput()->size(), 2u);
  // The kept packets come out unchanged, type byte included, and in the order they arrived.
  EXPECT_EQ(BytesOf(fetch.GetOutput()->front()), (Bytes{0x65, 0, 0, 0, 0}));
  EXPECT_EQ(BytesOf(fetch.GetOutput()->back()), (Bytes{0x65, 1}));
}

TEST(RankPacketStages, ProcessPostsOneRecordPerAnswerOneMessageAtATime) {
  // The event queue is shared by the whole process, so records left by earlier tests must go
  // before any are counted.
  DrainEvents();
  CRankPacketProcess process;
  const Bytes versionThenTime = {0x65, 2, 0, 0, 0, 0x6E, 7, 0, 0, 0, 0x70, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
  const Bytes scoreOnly = {0x65, 1, 0, 0, 0, 0x72, 0x41, 0, 0x42, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, 1};
  process.GetSource()->push_back(PacketOf(versionThenTime));
  process.GetSource()->push_back(PacketOf(scoreOnly));
  process.GetSource()->push_back(PacketOf({0x65, 1, 0, 0, 0, 0x6B}));  // a request only

  // One Update takes one message but posts every answer in it: two records here, while the other
  // two messages wait.
  EXPECT_TRUE(process.Update());
  auto records = DrainEvents();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Words(records[0]), (std::vector<uint32_t>{110, 7}));
  // The record starts with the answer's type, and each 16-bit time value takes a word of its own.
  EXPECT_EQ(Words(records[1]), (std::vector<uint32_t>{112, 1, 2, 3, 4, 5, 6}));

  EXPECT_TRUE(process.Update());
  records = DrainEvents();
  ASSERT_EQ(records.size(), 1u);
  // Type 114, the name with one word per unit and a closing 0, then score 9, value 2 and flag 1.
  EXPECT_EQ(Words(records[0]), (std::vector<uint32_t>{114, 0x41, 0x42, 0, 9, 2, 1}));

  // True says that a message was taken, not that something was posted: a request is parsed and
  // used up but leaves no record.
  EXPECT_TRUE(process.Update());
  EXPECT_TRUE(DrainEvents().empty());
  EXPECT_FALSE(process.Update());  // nothing left

  // A top list posts its entries without their flags.
  Bytes list = {0x65, 1, 0, 0, 0, 0x6C, 2, 0, 0, 0};
  // Each entry uses its name byte as its score too, so a field paired with the wrong entry would
  // show. The value and the flag are both 1.
  for (uint8_t name : {0x41, 0x42}) list.insert(list.end(), {0x6A, name, 0, 0, 0, name, 0, 0, 0, 1, 0, 0, 0, 1});
  process.GetSource()->push_back(PacketOf(list));
  process.Update();
  records = DrainEvents();
  ASSERT_EQ(records.size(), 1u);
  // Type and entry count, then four words per entry: one name unit, its closing 0, score and
  // value. A posted flag would add a fifth word.
  EXPECT_EQ(Words(records[0]), (std::vector<uint32_t>{108, 2, 0x41, 0, 0x41, 1, 0x42, 0, 0x42, 1}));
}
