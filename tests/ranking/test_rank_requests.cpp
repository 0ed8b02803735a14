// The whole road of each request through the real library code and the test
// ranking server on 127.0.0.1: send, the server's answer, Update, GetEvent and
// the result record.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "RankConnection.h"
#include "rank_test_support.h"
#include "wait_until.h"

using namespace ranktest;

namespace {

// Connects to a running server and waits for EVENT_CONNECTED.
void ConnectTo(OrunaRankMgr& manager, const ServerProcess& server) {
  UseServer(server.port());
  manager.Connect();
  const auto events = RunFrames(manager, Has(EVENT_CONNECTED), 5000);
  ASSERT_TRUE(Contains(events, EVENT_CONNECTED));
  ASSERT_TRUE(manager.IsConnected());
}

// Sends with send() and runs frames until the answer event.
void Ask(OrunaRankMgr& manager, const std::function<bool()>& send, eGameEventType answer) {
  ASSERT_TRUE(send());
  const auto events = RunFrames(manager, Has(answer), 3000);
  ASSERT_TRUE(Contains(events, answer)) << "no event " << answer;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char byte[4];
  for (uint8_t b : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", b);
    text += byte;
  }
  return text;
}

// A top-list answer (108) with the given entries, each with rank i+1 as value.
std::vector<uint8_t> TopList(const std::vector<std::pair<std::string, uint32_t>>& entries) {
  std::vector<uint8_t> m = {0x65, 1, 0, 0, 0, 0x6C};
  auto u32 = [&m](uint32_t v) {
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(static_cast<uint32_t>(entries.size()));
  uint32_t rank = 1;
  for (const auto& e : entries) {
    m.push_back(0x6A);
    for (char c : e.first) {
      m.push_back(static_cast<uint8_t>(c));
      m.push_back(0);
    }
    m.push_back(0);
    m.push_back(0);
    u32(e.second);
    u32(rank++);
    m.push_back(1);
  }
  return m;
}

}  // namespace

TEST(RankRequests, EveryRequestKindIsAnsweredThroughTheServer) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server({"--version", "7"});
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  EXPECT_FALSE(manager.SendScoreRequest(Score("AB", 1000)));  // not connected yet
  EXPECT_FALSE(manager.SendVersionRequest());
  ConnectTo(manager, server);

  Ask(
      manager, [&] { return manager.SendScoreRequest(Score("AB", 1000)); }, EVENT_SCORE_ACCEPT);
  EXPECT_STREQ(manager.GetPlayerScore()->name, "AB");
  EXPECT_EQ(manager.GetPlayerScore()->score, 1000u);
  EXPECT_EQ(manager.GetPlayerScore()->value, 1u);  // the server's rank
  EXPECT_TRUE(manager.GetPlayerScore()->flag);     // a new best

  Ask(
      manager, [&] { return manager.SendNewScoreRequest(Score("Zed", 55)); }, EVENT_NEW_SCORE_ACCEPT);
  EXPECT_STREQ(manager.GetNewPlayerScore()->name, "Zed");
  EXPECT_EQ(manager.GetNewPlayerScore()->score, 55u);
  EXPECT_STREQ(manager.GetPlayerScore()->name, "AB");  // the other table's record is untouched

  Ask(
      manager, [&] { return manager.SendVersionRequest(); }, EVENT_VERSION_ACCEPT);
  EXPECT_EQ(manager.GetVersion(), 7u);

  Ask(
      manager, [&] { return manager.SendTimeRequest(); }, EVENT_TIME_ACCEPT);
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  EXPECT_EQ(manager.GetTime()->values[0], static_cast<uint32_t>(utc.tm_year + 1900));
  EXPECT_GE(manager.GetTime()->values[1], 1u);
  EXPECT_LE(manager.GetTime()->values[1], 12u);

  // Twelve players: the list holds the best ten, best first.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "P" + std::to_string(i);
    Ask(
        manager, [&] { return manager.SendScoreRequest(Score(name.c_str(), 100 + i)); }, EVENT_SCORE_ACCEPT);
  }
  Ask(
      manager, [&] { return manager.SendTopScoreRequest(); }, EVENT_TOP_SCORE_ACCEPT);
  const TopPlayerScoreStruct& top = *manager.GetTopPlayerScore();
  ASSERT_EQ(top.count, 10u);
  EXPECT_STREQ(top.entries[0].name, "AB");
  EXPECT_EQ(top.entries[0].score, 1000u);
  EXPECT_STREQ(top.entries[1].name, "P11");
  EXPECT_EQ(top.entries[9].score, 103u);

  Ask(
      manager, [&] { return manager.SendNewTopScoreRequest(); }, EVENT_NEW_TOP_SCORE_ACCEPT);
  ASSERT_EQ(manager.GetNewTopPlayerScore()->count, 1u);
  EXPECT_STREQ(manager.GetNewTopPlayerScore()->entries[0].name, "Zed");

  // A restart forgets the version until the next answer.
  manager.Init();
  EXPECT_EQ(manager.GetVersion(), 0u);
}

TEST(RankRequests, TopListsReplaceOnlyTheEntriesTheyHold) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server);

  std::vector<std::pair<std::string, uint32_t>> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({"Old" + std::to_string(i), 900u - i});
  server.Command("raw " + Hex(TopList(ten)));
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_TOP_SCORE_ACCEPT), 3000), EVENT_TOP_SCORE_ACCEPT));
  ASSERT_EQ(manager.GetTopPlayerScore()->count, 10u);

  server.Command("raw " + Hex(TopList({{"New0", 5}, {"New1", 4}, {"New2", 3}})));
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_TOP_SCORE_ACCEPT), 3000), EVENT_TOP_SCORE_ACCEPT));
  const TopPlayerScoreStruct& top = *manager.GetTopPlayerScore();
  EXPECT_EQ(top.count, 3u);
  EXPECT_STREQ(top.entries[2].name, "New2");
  EXPECT_EQ(top.entries[2].score, 3u);
  for (int i = 3; i < 10; ++i) {
    EXPECT_EQ(std::string(top.entries[i].name), "Old" + std::to_string(i));
    EXPECT_EQ(top.entries[i].score, 900u - i);
  }

  // Twelve entries: the first ten are kept and ten reported.
  std::vector<std::pair<std::string, uint32_t>> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back({"Many" + std::to_string(i), 50u - i});
  server.Command("raw " + Hex(TopList(twelve)));
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_TOP_SCORE_ACCEPT), 3000), EVENT_TOP_SCORE_ACCEPT));
  EXPECT_EQ(manager.GetTopPlayerScore()->count, 10u);
  EXPECT_STREQ(manager.GetTopPlayerScore()->entries[9].name, "Many9");

  // An empty list: count 0, still reported.
  server.Command("raw " + Hex(TopList({})));
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_TOP_SCORE_ACCEPT), 3000), EVENT_TOP_SCORE_ACCEPT));
  EXPECT_EQ(manager.GetTopPlayerScore()->count, 0u);
}

TEST(RankRequests, ServerAnswersArriveAsTheyAreMeant) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server);

  // A name of 20 characters is cut to 15 and a NUL.
  server.Command(
      "raw 65 01 00 00 00 6A "
      "41 00 42 00 43 00 44 00 45 00 46 00 47 00 48 00 49 00 4A 00 "
      "4B 00 4C 00 4D 00 4E 00 4F 00 50 00 51 00 52 00 53 00 54 00 00 00 "
      "09 00 00 00 02 00 00 00 01");
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_SCORE_ACCEPT), 3000), EVENT_SCORE_ACCEPT));
  EXPECT_STREQ(manager.GetPlayerScore()->name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(manager.GetPlayerScore()->score, 9u);

  // A version answer cut after its type byte still reports, with the
  // failure value.
  server.Command("raw 65 01 00 00 00 6E");
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_VERSION_ACCEPT), 3000), EVENT_VERSION_ACCEPT));
  EXPECT_EQ(manager.GetVersion(), 0xFFFFFFFFu);

  // Not ranking messages, or only a request: nothing is posted.
  server.Command("raw 64 01 00 00 00 6E 05 00 00 00");
  server.Command("raw 66 01 00 00 00 6E 05 00 00 00");
  server.Command("raw 65 01 00 00 00 6B");
  server.Command("raw 65 01 00 00 00 6E 06 00 00 00");
  const auto events = RunFrames(manager, Has(EVENT_VERSION_ACCEPT), 3000);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(manager.GetVersion(), 6u);
}

TEST(RankRequests, TwoAnswersInOneFrameAreProcessedInTwoFrames) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server);
  ASSERT_TRUE(manager.SendVersionRequest());
  ASSERT_TRUE(manager.SendTimeRequest());
  // Both answers are received and fetched, none processed yet: the frames
  // below then find two in one list.
  RankConnection* connection = RankConnection::GetInstance();
  ASSERT_TRUE(testkit::WaitUntil(
      [&] {
        connection->Receive();
        connection->GetFetch().Update();
        return connection->GetFetch().GetOutput()->size() >= 2;
      },
      5.0))
      << "both answers did not arrive";

  eGameEventType type = EVENT_RANK;
  manager.Update();
  ASSERT_TRUE(manager.GetEvent(&type));
  EXPECT_EQ(type, EVENT_VERSION_ACCEPT);
  EXPECT_FALSE(manager.GetEvent(&type));
  EXPECT_EQ(type, EVENT_VERSION_ACCEPT);  // untouched on an empty queue
  manager.Update();
  ASSERT_TRUE(manager.GetEvent(&type));
  EXPECT_EQ(type, EVENT_TIME_ACCEPT);
}
