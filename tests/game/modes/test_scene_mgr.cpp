// The scene manager's tick clock, its mode switch and its input routing.
#include <windows.h>
#include <mmsystem.h>
#include <platform_test_hooks.h>

#include <gtest/gtest.h>

#include <memory>

#include "SceneMgr.h"

namespace {

// Checks how the scene manager turns clock time into whole ticks and steers input by its current
// mode. Two parameterised suites call its static helpers directly, one for counting due ticks and
// one for settling two buttons held together, with inputs that cross the wrap of the 32-bit clock.
// The routing tests build a whole manager, fix the clock through the test hook, set a mode and its
// sub-state by hand, feed in buttons or keys, and then read which member reacted.
struct TickCase {
  DWORD elapsed;
  DWORD ticks;
  DWORD carried;
};

class TickClock : public ::testing::TestWithParam<TickCase> {};

// A tick is 16 ms long, but the first falls due only when more than 16 ms have passed: 16 gives
// none, 17 gives one and carries 1, while 48 gives three and carries 0.
TEST_P(TickClock, WholeTicksRunAndTheRemainderCarries) {
  const TickCase& c = GetParam();
  DWORD last = 0xFFFFFFF0u;  // across the clock's wrap as well
  DWORD now = last + c.elapsed;
  EXPECT_EQ(SceneMgr::TakeDueTicks(now, &last), c.ticks);
  // TakeDueTicks moves last forward by the ticks it hands out, so the difference is the carry. For
  // 33 ms now is 0x11 and last becomes 0x10, which leaves 1; unsigned subtraction keeps this right
  // across the wrap.
  EXPECT_EQ(DWORD(now - last), c.ticks ? c.carried : c.elapsed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickClock,
                         ::testing::Values(TickCase{0, 0, 0}, TickCase{16, 0, 16}, TickCase{17, 1, 1},
                                           TickCase{33, 2, 1}, TickCase{48, 3, 0}, TickCase{5000, 312, 8}));

struct MergeCase {
  DWORD leftPress, rightPress;
  uint8_t left, right;
};

class PressMerge : public ::testing::TestWithParam<MergeCase> {};

// Presses up to 99 ms apart count as both; from 100 ms only the later one stays. From 0xFFFFFFF0
// to 0x54 is 16 + 84 = 100 ms, so there the right button wins alone.
TEST_P(PressMerge, BothHeldGivesBothOrOnlyTheLaterPress) {
  const MergeCase& c = GetParam();
  // 9 is never an expected result, so an output left unwritten fails the test.
  uint8_t left = 9, right = 9;
  SceneMgr::MergeHeldPair(c.leftPress, c.rightPress, &left, &right);
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(right, c.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressMerge,
                         ::testing::Values(MergeCase{1000, 1080, 1, 1}, MergeCase{1080, 1000, 1, 1},
                                           MergeCase{1000, 1099, 1, 1}, MergeCase{1000, 1100, 0, 1},
                                           MergeCase{1500, 1000, 1, 0},
                                           // across the clock's wrap the later press has the smaller time
                                           MergeCase{0xFFFFFFF0u, 0x40, 1, 1}, MergeCase{0x40, 0xFFFFFFF0u, 1, 1},
                                           MergeCase{0xFFFFFFF0u, 0x54, 0, 1}, MergeCase{0x54, 0xFFFFFFF0u, 1, 0}));

class SceneRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<SceneMgr>();
    m_scene->title.Init();
    timeTestSetClock(1000);
  }
  void TearDown() override { timeTestClearClock(); }
  std::unique_ptr<SceneMgr> m_scene;
};

TEST_F(SceneRouting, BootTurnsToTheTitleOnTheFirstTickAndTheTitleRunsFromTheSecond) {
  m_scene->lastTickTime = 1000;
  timeTestSetClock(1017);
  m_scene->Update(nullptr);
  EXPECT_EQ(m_scene->mode, SceneMgr::kTitle);
  EXPECT_EQ(m_scene->title.logoPhase, 0.0f);
  // The first tick left lastTickTime at 1016, so 1033 is 17 ms later, just enough for one more
  // tick.
  timeTestSetClock(1033);
  m_scene->Update(nullptr);
  EXPECT_EQ(m_scene->title.logoPhase, 0.025f);
}

TEST_F(SceneRouting, TitleTakesTheLeftButtonAndKeyDownsOnlyAfterTheLogo) {
  m_scene->mode = SceneMgr::kTitle;
  m_scene->title.state = TitleMode::kLogo;
  m_scene->SetKeyState(1);
  m_scene->SetMouseButton(1, 0);
  EXPECT_EQ(m_scene->title.confirmed, 0);

  m_scene->title.state = TitleMode::kIdle;
  m_scene->SetMouseButton(0, 1);  // right alone
  m_scene->SetKeyState(0);        // key-up
  EXPECT_EQ(m_scene->title.confirmed, 0);
  m_scene->SetMouseButton(1, 1);
  EXPECT_EQ(m_scene->title.confirmed, 1);
}

TEST_F(SceneRouting, InputLockStopsButtonsAndKeys) {
  m_scene->mode = SceneMgr::kTitle;
  m_scene->title.state = TitleMode::kIdle;
  m_scene->inputLock = 1;
  m_scene->SetKeyState(1);
  m_scene->SetMouseButton(1, 0);
  EXPECT_EQ(m_scene->title.confirmed, 0);
}

TEST_F(SceneRouting, ResultConfirmsOnAPressButNotOnARelease) {
  m_scene->mode = SceneMgr::kResult;
  m_scene->rank.state = RankMode::kPanel;
  m_scene->rank.panel = 1.0f;
  m_scene->SetMouseButton(0, 0);
  EXPECT_EQ(m_scene->rank.state, RankMode::kPanel);
  // The right button alone is enough here, while the title ignores it.
  m_scene->SetMouseButton(0, 1);
  EXPECT_EQ(m_scene->rank.state, RankMode::kLeave);
}

TEST_F(SceneRouting, PlayRecordsOnlyFreshPresses) {
  m_scene->mode = SceneMgr::kPlay;
  timeTestSetClock(2000);
  m_scene->SetMouseButton(1, 0);
  EXPECT_EQ(m_scene->leftPressTime, 2000u);
  timeTestSetClock(2500);
  m_scene->SetMouseButton(1, 1);  // the left one is still held: only the right is fresh
  EXPECT_EQ(m_scene->leftPressTime, 2000u);
  EXPECT_EQ(m_scene->rightPressTime, 2500u);
  EXPECT_EQ(m_scene->previousLeft, 1);
  EXPECT_EQ(m_scene->previousRight, 1);
}

TEST_F(SceneRouting, KeysAndTextDoNothingDuringPlay) {
  m_scene->mode = SceneMgr::kPlay;
  // The rank panel is made ready to confirm, so input wrongly routed to it would show as a change
  // of state.
  m_scene->rank.state = RankMode::kPanel;
  m_scene->rank.panel = 1.0f;
  m_scene->SetKeyState(1);
  m_scene->InputChar('a');
  m_scene->InputEnter();
  EXPECT_EQ(m_scene->rank.state, RankMode::kPanel);
  EXPECT_EQ(m_scene->mode, SceneMgr::kPlay);
}

}  // namespace
