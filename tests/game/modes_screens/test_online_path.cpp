// The result screen's online path with its offline flag cleared: the name
// entry, the wait, the top-ten table and the way back to the title.
#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "sound_environment.h"

namespace {

using screenstest::EnterResult;
using screenstest::RankTicks;
using screenstest::RunToCompletePanel;
using screenstest::WorkingFolder;

class OnlinePath : public ::testing::Test {
 protected:
  void SetUp() override {
    m_rank.Init();
    m_rank.volume = 0.7f;
    m_rank.offline = false;
    EnterResult(m_rank, 0, 4, 5, 60);
    RunToCompletePanel(m_rank);
    m_rank.OnKey(1);
  }
  void TearDown() override { m_rank.Release(); }

  void Type(const std::string& text) {
    for (char c : text) m_rank.InputChar(c);
  }

  WorkingFolder m_folder;
  RankMode m_rank;
};

TEST_F(OnlinePath, ConfirmOpensTheNameEntryAndStillSavesTheBest) {
  EXPECT_EQ(m_rank.state, RankMode::kNameEntry);
  EXPECT_EQ(m_rank.nameLength, 0);
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:04:05'060");
  // The confirm keys do nothing while the name is typed.
  m_rank.OnKey(1);
  EXPECT_EQ(m_rank.state, RankMode::kNameEntry);
}

TEST_F(OnlinePath, NameEntryEditsWithCursor) {
  Type(" ");
  EXPECT_STREQ(m_rank.name, "_");  // a name cannot begin with a space
  Type("AB");
  EXPECT_STREQ(m_rank.name, "AB_");
  m_rank.InputBackspace();
  Type("C D");
  EXPECT_STREQ(m_rank.name, "AC D_");
  EXPECT_EQ(m_rank.nameLength, 4);
  Type("efghijklmnop");  // only eight more fit
  EXPECT_EQ(m_rank.nameLength, 12);
  EXPECT_STREQ(m_rank.name, "AC Defghijkl_");
  for (int i = 0; i < 20; ++i) m_rank.InputBackspace();
  EXPECT_EQ(m_rank.nameLength, 0);
  EXPECT_STREQ(m_rank.name, "_");
  m_rank.InputEnter();  // an empty name cannot be confirmed
  EXPECT_EQ(m_rank.state, RankMode::kNameEntry);
}

TEST_F(OnlinePath, EnterAcceptsTheNameOnceAndLeaves) {
  Type("Oruna!");
  m_rank.InputEnter();
  EXPECT_EQ(m_rank.state, RankMode::kLeave);
  EXPECT_STREQ(m_rank.own.name, "Oruna!");
  EXPECT_STREQ(m_rank.name, "Oruna!");
  // Input outside the name entry is ignored.
  Type("x");
  m_rank.InputBackspace();
  m_rank.InputEnter();
  EXPECT_STREQ(m_rank.name, "Oruna!");
  EXPECT_EQ(m_rank.state, RankMode::kLeave);
}

TEST_F(OnlinePath, WaitTableAndBackToTheTitle) {
  Type("AC");
  m_rank.InputEnter();
  RankTicks(m_rank, 101);
  ASSERT_EQ(m_rank.state, RankMode::kWait);
  EXPECT_EQ(m_rank.own.packed, RankMode::PackTime(0, 4, 5, 60));
  EXPECT_STREQ(m_rank.own.name, "AC");
  // The wait ends only when the flag is set again.
  RankTicks(m_rank, 300);
  EXPECT_EQ(m_rank.state, RankMode::kWait);
  m_rank.offline = true;
  RankTicks(m_rank, 1);
  ASSERT_EQ(m_rank.state, RankMode::kTable);

  RankTicks(m_rank, 50);
  m_rank.OnKey(1);  // the table is still coming out of black
  EXPECT_EQ(m_rank.state, RankMode::kTable);
  RankTicks(m_rank, 51);
  ASSERT_EQ(m_rank.fade, 1.0f);
  RankTicks(m_rank, 5);
  EXPECT_GT(m_rank.pulse, 0.0f);  // the prompt pulses once the table is shown
  m_rank.OnKey(1);
  EXPECT_EQ(m_rank.state, RankMode::kLeaveTable);
  EXPECT_TRUE(m_rank.keyLatch);
  m_rank.OnKey(1);
  EXPECT_EQ(m_rank.fade, 0.0f);
  RankTicks(m_rank, 100);
  EXPECT_EQ(m_rank.state, RankMode::kLeaveTable);
  RankTicks(m_rank, 1);
  EXPECT_EQ(m_rank.state, RankMode::kDone);
}

TEST_F(OnlinePath, OwnRowAndTableRows) {
  EXPECT_EQ(m_rank.own.place, 0u);
  EXPECT_EQ(m_rank.table[0].place, 1u);
  EXPECT_EQ(m_rank.table[9].place, 10u);
  EXPECT_STREQ(m_rank.table[9].name, "------------");
}

TEST(OnlineFlags, SkipFlagSendsAnOnlineConfirmPastTheNameEntry) {
  WorkingFolder folder;
  RankMode rank;
  rank.Init();
  rank.offline = false;
  EnterResult(rank, 0, 0, 20, 0);
  rank.skipNameEntry = true;
  RunToCompletePanel(rank);
  rank.OnKey(1);
  EXPECT_EQ(rank.state, RankMode::kLeave);
  RankTicks(rank, 101);
  EXPECT_EQ(rank.state, RankMode::kWait);
  rank.Release();
}

TEST(OnlineFlags, PrepareScoreRefusesWhileOffline) {
  RankMode rank;
  rank.Init();
  EXPECT_FALSE(rank.PrepareScore());
  rank.offline = false;
  rank.minutes = 1;
  EXPECT_TRUE(rank.PrepareScore());
  EXPECT_EQ(rank.own.packed, 100000u);
  rank.Release();
}

}  // namespace
