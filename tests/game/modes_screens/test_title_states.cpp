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
    title.Init();
    title.volume = 0.7f;
  }
  void TearDown() override { title.Release(); }

  WorkingFolder folder;
  TitleMode title;
};

TEST_F(TitleStates, LogoRunsFor203TicksThenMusicStartAndSlideIn) {
  EXPECT_EQ(title.state, TitleMode::kLogo);
  TitleTicks(title, 202);
  EXPECT_EQ(title.state, TitleMode::kLogo);
  TitleTicks(title, 1);
  EXPECT_EQ(title.state, TitleMode::kMusicStart);
  EXPECT_EQ(title.logoSeen, 1);
  TitleTicks(title, 1);
  EXPECT_EQ(title.state, TitleMode::kSlideIn);
  TitleTicks(title, 19);
  EXPECT_EQ(title.state, TitleMode::kSlideIn);
  TitleTicks(title, 1);
  EXPECT_EQ(title.state, TitleMode::kIdle);
  // The position is eased from the progress before its last step, so it
  // stops a few thousandths short of 0.5.
  EXPECT_GT(title.titleTextPosition.x, 0.5f);
  EXPECT_LT(title.titleTextPosition.x, 0.51f);
  EXPECT_EQ(title.slideProgress, 1.0f);
}

TEST_F(TitleStates, PromptBlinkTurnsEvery101Ticks) {
  TitleTicks(title, 203 + 1 + 20);
  ASSERT_EQ(title.state, TitleMode::kIdle);
  TitleTicks(title, 100);
  EXPECT_LT(title.blink, 1.0f);
  TitleTicks(title, 1);
  EXPECT_EQ(title.blink, 1.0f);
  TitleTicks(title, 101);
  EXPECT_EQ(title.blink, 0.0f);
  // The input lock hides the prompt.
  title.inputLock = 1;
  TitleTicks(title, 30);
  EXPECT_EQ(title.blink, 0.0f);
}

TEST_F(TitleStates, ConfirmFadesOutOver51TicksAndASecondKeyChangesNothing) {
  TitleTicks(title, 203 + 1 + 5);
  ASSERT_EQ(title.state, TitleMode::kSlideIn);
  title.OnKey(1);
  EXPECT_EQ(title.confirmed, 1);
  TitleTicks(title, 10);
  const float midway = title.fade;
  title.OnKey(1);
  EXPECT_EQ(title.fade, midway);
  TitleTicks(title, 40);
  EXPECT_FALSE(title.IsDone());
  TitleTicks(title, 1);
  EXPECT_TRUE(title.IsDone());
  // The slide went on under the fade.
  EXPECT_EQ(title.state, TitleMode::kIdle);
}

TEST_F(TitleStates, ReturnSkipsTheLogoAndShowsTheBestJustSaved) {
  EXPECT_STREQ(title.bestTime, "00:00:00'000");
  TitleTicks(title, 203);
  title.OnKey(1);
  TitleTicks(title, 51);
  ASSERT_TRUE(title.IsDone());

  ASSERT_TRUE(besttime::Write("00:04:10'250", 410250));
  title.ReEnter();
  EXPECT_EQ(title.state, TitleMode::kMusicStart);
  EXPECT_FALSE(title.IsDone());
  EXPECT_EQ(title.confirmed, 0);
  EXPECT_EQ(title.titleTextPosition.x, 1.5f);
  EXPECT_STREQ(title.bestTime, "00:04:10'250");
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
