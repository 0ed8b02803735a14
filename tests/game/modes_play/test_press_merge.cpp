// During play the scene manager merges two button presses less than 100 ms
// apart into a press of both (a bomb); otherwise only the later press counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SceneMgr.h"
#include "Sound.h"
#include "test_clock.h"

namespace {

using testkit::kTick;
using testkit::kTickMs;
using testkit::TestClock;

struct PressCase {
  const char* name;
  DWORD leftAt;            // clock time of the left press
  DWORD rightAfterLeftMs;  // the right button goes down this long after the left
  bool bomb;
  WORD lane;  // where Oruna stands after the tick
};

// Just before the 32-bit clock wraps: the later press has the smaller time.
constexpr DWORD kBeforeWrap = 0xFFFFFFC0u;

class PressMerge : public ::testing::TestWithParam<PressCase> {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<SceneMgr>();
    m_scene->Init();
    m_scene->play.Reset();
    m_scene->play.state = PlayMode::kPlaying;
    m_scene->mode = SceneMgr::kPlay;
  }
  void TearDown() override { m_scene->Release(); }
  void Tick() {
    m_clock.Advance(kTickMs);
    m_scene->play.Update(nullptr, kTick);
  }

  TestClock m_clock{1000};
  std::unique_ptr<SceneMgr> m_scene;
};

TEST_P(PressMerge, PressesCloserThanAHundredMsAreOneBomb) {
  const PressCase c = GetParam();
  Tick();
  m_clock.Set(c.leftAt);
  m_scene->SetMouseButton(1, 0);
  m_clock.Set(c.leftAt + c.rightAfterLeftMs);
  m_scene->SetMouseButton(1, 1);
  Tick();
  EXPECT_EQ(m_scene->play.GetOruna().GetBombCount(), c.bomb ? 1u : 0u);
  EXPECT_EQ(m_scene->play.GetOruna().GetLane(), c.lane);
}

INSTANTIATE_TEST_SUITE_P(Gaps, PressMerge,
                         ::testing::Values(PressCase{"BothAtOnce", 1000, 0, true, 1},
                                           PressCase{"Gap80", 1000, 80, true, 1}, PressCase{"Gap99", 1000, 99, true, 1},
                                           PressCase{"Gap100RightWins", 1000, 100, false, 2},
                                           PressCase{"Gap500RightWins", 1000, 500, false, 2},
                                           PressCase{"Gap80AcrossTheWrap", kBeforeWrap, 80, true, 1},
                                           PressCase{"Gap100AcrossTheWrapRightWins", kBeforeWrap, 100, false, 2}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(PressMerge, LaterLeftPressWinsOverAHeldRightButton) {
  for (DWORD rightAt : {DWORD(1000), kBeforeWrap}) {
    SCOPED_TRACE(rightAt);
    m_scene->SetMouseButton(0, 0);
    Tick();
    m_clock.Set(rightAt);
    m_scene->SetMouseButton(0, 1);
    Tick();
    ASSERT_EQ(m_scene->play.GetOruna().GetLane(), 2);
    m_clock.Set(rightAt + 500);
    m_scene->SetMouseButton(1, 1);
    Tick();
    EXPECT_EQ(m_scene->play.GetOruna().GetLane(), 0) << "the right button is still held";
    EXPECT_EQ(m_scene->play.GetOruna().GetBombCount(), 0u);
  }
}

}  // namespace
