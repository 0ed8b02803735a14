// The result screen's states tick by tick on the offline path: fade in, hold,
// the panel, the confirm that keeps the better best time in the file, and
// the fade out to done; then the title shows the saved best.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "screens_fixture.h"
#include "sound_environment.h"

namespace {

using screenstest::EnterResult;
using screenstest::RankTicks;
using screenstest::RunToCompletePanel;
using screenstest::WorkingFolder;

class ResultStates : public ::testing::Test {
 protected:
  void SetUp() override {
    m_rank.Init();
    m_rank.volume = 0.7f;
  }
  void TearDown() override { m_rank.Release(); }

  // A whole visit of the result screen with that run, confirmed once the
  // panel is complete and run to done.
  void ConfirmRun(uint32_t h, uint32_t m, uint32_t s, uint32_t ms) {
    EnterResult(m_rank, h, m, s, ms);
    RunToCompletePanel(m_rank);
    ASSERT_EQ(m_rank.panel, 1.0f);
    m_rank.OnKey(1);
    ASSERT_EQ(m_rank.state, RankMode::kLeave);
    RankTicks(m_rank, 101);
    ASSERT_EQ(m_rank.state, RankMode::kDone);
  }

  std::string StoredText() {
    char text[13] = {};
    uint32_t packed = 0;
    besttime::Read(text, &packed);
    return text;
  }
  uint32_t StoredPacked() {
    char text[13] = {};
    uint32_t packed = 0;
    besttime::Read(text, &packed);
    return packed;
  }

  WorkingFolder m_folder;
  RankMode m_rank;
};

TEST_F(ResultStates, StatesAdvanceWithTheirTickCounts) {
  EnterResult(m_rank, 0, 1, 2, 3);
  EXPECT_EQ(m_rank.state, RankMode::kEnter);
  RankTicks(m_rank, 1);
  EXPECT_EQ(m_rank.state, RankMode::kFadeIn);
  RankTicks(m_rank, 100);
  EXPECT_EQ(m_rank.state, RankMode::kFadeIn);
  RankTicks(m_rank, 1);
  EXPECT_EQ(m_rank.state, RankMode::kHold);
  EXPECT_EQ(m_rank.fade, 1.0f);
  RankTicks(m_rank, 50);
  EXPECT_EQ(m_rank.state, RankMode::kHold);
  RankTicks(m_rank, 1);
  EXPECT_EQ(m_rank.state, RankMode::kPanel);
  RankTicks(m_rank, 50);
  EXPECT_LT(m_rank.panel, 1.0f);
  RankTicks(m_rank, 1);
  EXPECT_EQ(m_rank.panel, 1.0f);
}

TEST_F(ResultStates, ConfirmCountsOnlyOnceThePanelIsComplete) {
  EnterResult(m_rank, 0, 0, 30, 0);
  for (int state = 0; state < 3; ++state) {
    m_rank.OnKey(1);
    RankTicks(m_rank, state == 0 ? 1 : state == 1 ? 101 : 51);
  }
  ASSERT_EQ(m_rank.state, RankMode::kPanel);
  RankTicks(m_rank, 50);
  m_rank.OnKey(1);
  EXPECT_EQ(m_rank.state, RankMode::kPanel);
  EXPECT_FALSE(std::filesystem::exists(besttime::kPath));
  RankTicks(m_rank, 1);
  m_rank.OnKey(0);  // a key-up never confirms
  EXPECT_EQ(m_rank.state, RankMode::kPanel);
  m_rank.OnKey(1);
  EXPECT_EQ(m_rank.state, RankMode::kLeave);
  EXPECT_EQ(m_rank.fade, 0.0f);
  RankTicks(m_rank, 10);
  const float leaving = m_rank.fade;
  m_rank.OnKey(1);
  EXPECT_EQ(m_rank.fade, leaving);
  RankTicks(m_rank, 90);
  EXPECT_EQ(m_rank.state, RankMode::kLeave);
  RankTicks(m_rank, 1);
  EXPECT_EQ(m_rank.state, RankMode::kDone);
}

TEST_F(ResultStates, FirstConfirmWritesTheRunWhenNoFileExists) {
  ConfirmRun(0, 3, 7, 45);
  EXPECT_EQ(StoredText(), "00:03:07'045");
  EXPECT_EQ(StoredPacked(), 307045u);
}

TEST_F(ResultStates, BetterOfStoredAndNewIsKept) {
  ConfirmRun(0, 2, 0, 500);
  // Shorter: the stored best is written again.
  ConfirmRun(0, 1, 0, 0);
  EXPECT_EQ(StoredText(), "00:02:00'500");
  // Equal: unchanged, but the file is still rewritten.
  std::filesystem::remove(besttime::kPath);
  besttime::Write("00:02:00'500", 200500);
  const auto before = std::filesystem::last_write_time(besttime::kPath);
  std::filesystem::last_write_time(besttime::kPath, before - std::chrono::hours(1));
  ConfirmRun(0, 2, 0, 500);
  EXPECT_EQ(StoredText(), "00:02:00'500");
  EXPECT_GT(std::filesystem::last_write_time(besttime::kPath), before - std::chrono::hours(1));
  // One millisecond longer replaces it.
  ConfirmRun(0, 2, 0, 501);
  EXPECT_EQ(StoredText(), "00:02:00'501");
  EXPECT_EQ(StoredPacked(), 200501u);
}

// A save that cannot happen changes nothing on the screen: the confirm
// leaves as always and the better best is kept for this session; the file
// the player protected stays as it was, and stderr says why.
TEST_F(ResultStates, ReadOnlyFileIsKeptAndTheScreenGoesOn) {
  besttime::Write("00:01:00'000", 100000);
  chmod(besttime::kPath, 0444);
  const std::vector<unsigned char> before = screenstest::ReadBytes(besttime::kPath);
  testing::internal::CaptureStderr();
  ConfirmRun(0, 2, 0, 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(screenstest::ReadBytes(besttime::kPath), before);
  EXPECT_STREQ(m_rank.bestTime, "00:02:00'000");
  EXPECT_EQ(m_rank.bestPacked, 200000u);
  const std::string line = "The best time could not be saved to ./DAT/ADV.PAK: ";
  const size_t at = said.find(line);
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "one line per failed save";
}

// The decision is made on the packed values: a text that claims more is
// replaced by any longer run.
TEST_F(ResultStates, TwelveByteFileIsReplacedByAnyRealRun) {
  std::vector<unsigned char> bytes;
  for (char c : std::string("99:59:59'999")) bytes.push_back(static_cast<unsigned char>(c) ^ besttime::kKey);
  screenstest::WriteBytes(besttime::kPath, bytes);
  ConfirmRun(0, 0, 1, 0);
  EXPECT_EQ(StoredText(), "00:00:01'000");
}

TEST_F(ResultStates, ResetFillsThePlaceholderRowsAndReadsTheBest) {
  besttime::Write("00:07:00'000", 700000);
  EnterResult(m_rank, 0, 0, 1, 0);
  EXPECT_STREQ(m_rank.bestTime, "00:07:00'000");
  EXPECT_EQ(m_rank.bestPacked, 700000u);
  for (int i = 0; i < RankMode::kTableRows; ++i) {
    EXPECT_STREQ(m_rank.table[i].name, "------------");
    EXPECT_STREQ(m_rank.table[i].time, "00:00:00'000");
    EXPECT_EQ(m_rank.table[i].place, uint32_t(i + 1));
  }
  EXPECT_STREQ(m_rank.name, "_");
  EXPECT_TRUE(m_rank.offline);
}

TEST_F(ResultStates, TitleShowsTheNewBestOnItsReturn) {
  TitleMode title;
  title.Init();
  EXPECT_STREQ(title.bestTime, "00:00:00'000");
  ConfirmRun(0, 12, 34, 567);
  title.ReEnter();
  EXPECT_STREQ(title.bestTime, "00:12:34'567");
  title.Release();
}

}  // namespace
