// The title screen's states tick by tick: the logo only on the first visit,
// the slide-in, the blinking prompt, the confirm and its fade, and the best
// time read again on every return.
#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "sound_environment.h"

namespace {

using screenstest::TitleTicks;
using screenstest::WorkingFolder;

class TitleStates : public ::testing::Test {
 protected:
  void SetUp() override {
    m_title.Init();
    m_title.volume = 0.7f;
  }
  void TearDown() override { m_title.Release(); }

  WorkingFolder m_folder;
  TitleMode m_title;
};

TEST_F(TitleStates, LogoRunsFor203TicksThenMusicStartAndSlideIn) {
  EXPECT_EQ(m_title.state, TitleMode::kLogo);
  TitleTicks(m_title, 202);
  EXPECT_EQ(m_title.state, TitleMode::kLogo);
  TitleTicks(m_title, 1);
  EXPECT_EQ(m_title.state, TitleMode::kMusicStart);
  EXPECT_EQ(m_title.logoSeen, 1);
  TitleTicks(m_title, 1);
  EXPECT_EQ(m_title.state, TitleMode::kSlideIn);
  TitleTicks(m_title, 19);
  EXPECT_EQ(m_title.state, TitleMode::kSlideIn);
  TitleTicks(m_title, 1);
  EXPECT_EQ(m_title.state, TitleMode::kIdle);
  // The position is eased from the progress before its last step, so it
  // stops a few thousandths short of 0.5.
  EXPECT_GT(m_title.titleTextPosition.x, 0.5f);
  EXPECT_LT(m_title.titleTextPosition.x, 0.51f);
  EXPECT_EQ(m_title.slideProgress, 1.0f);
}

TEST_F(TitleStates, PromptBlinkTurnsEvery101Ticks) {
  TitleTicks(m_title, 203 + 1 + 20);
  ASSERT_EQ(m_title.state, TitleMode::kIdle);
  TitleTicks(m_title, 100);
  EXPECT_LT(m_title.blink, 1.0f);
  TitleTicks(m_title, 1);
  EXPECT_EQ(m_title.blink, 1.0f);
  TitleTicks(m_title, 101);
  EXPECT_EQ(m_title.blink, 0.0f);
  // The input lock hides the prompt.
  m_title.inputLock = 1;
  TitleTicks(m_title, 30);
  EXPECT_EQ(m_title.blink, 0.0f);
}

TEST_F(TitleStates, ConfirmFadesOutOver51TicksAndASecondKeyChangesNothing) {
  TitleTicks(m_title, 203 + 1 + 5);
  ASSERT_EQ(m_title.state, TitleMode::kSlideIn);
  m_title.OnKey(1);
  EXPECT_EQ(m_title.confirmed, 1);
  TitleTicks(m_title, 10);
  const float midway = m_title.fade;
  m_title.OnKey(1);
  EXPECT_EQ(m_title.fade, midway);
  TitleTicks(m_title, 40);
  EXPECT_FALSE(m_title.IsDone());
  TitleTicks(m_title, 1);
  EXPECT_TRUE(m_title.IsDone());
  // The slide went on under the fade.
  EXPECT_EQ(m_title.state, TitleMode::kIdle);
}

TEST_F(TitleStates, ReturnSkipsTheLogoAndShowsTheBestJustSaved) {
  EXPECT_STREQ(m_title.bestTime, "00:00:00'000");
  TitleTicks(m_title, 203);
  m_title.OnKey(1);
  TitleTicks(m_title, 51);
  ASSERT_TRUE(m_title.IsDone());

  ASSERT_TRUE(besttime::Write("00:04:10'250", 410250));
  m_title.ReEnter();
  EXPECT_EQ(m_title.state, TitleMode::kMusicStart);
  EXPECT_FALSE(m_title.IsDone());
  EXPECT_EQ(m_title.confirmed, 0);
  EXPECT_EQ(m_title.titleTextPosition.x, 1.5f);
  EXPECT_STREQ(m_title.bestTime, "00:04:10'250");
}

TEST(TitleLines, BestTimeAndServerStatusLines) {
  char best[32];
  TitleMode::BestTimeLine(best, "00:00:00'000");
  EXPECT_STREQ(best, "YOUR BEST TIME - 00:00:00'000");
  char status[16];
  TitleMode::StatusLine(status, 0);
  EXPECT_STREQ(status, "SERVER - OFF");
  TitleMode::StatusLine(status, 1);
  EXPECT_STREQ(status, "SERVER -  ON");
}

}  // namespace
