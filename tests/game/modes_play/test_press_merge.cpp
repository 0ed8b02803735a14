// During play the scene manager merges two button presses less than 100 ms
// apart into a press of both (a bomb); otherwise only the later press counts.
#include <gtest/gtest.h>

#include <memory>

#include "SceneMgr.h"
#include "Sound.h"
#include "test_clock.h"

namespace {

struct PressCase {
  const char* what;
  DWORD rightAfterLeftMs;  // the right button goes down this long after the left
  bool bomb;
  WORD lane;  // where Oruna stands after the tick
};

class PressMerge : public ::testing::TestWithParam<PressCase> {
 protected:
  void SetUp() override {
    scene = std::make_unique<SceneMgr>();
    scene->Init();
    scene->play.Reset();
    scene->play.state = PlayMode::kPlaying;
    scene->mode = SceneMgr::kPlay;
  }
  void TearDown() override { scene->Release(); }
  void Tick() {
    clock.Advance(kTickMs);
    scene->play.Update(nullptr, kTick);
  }

  TestClock clock{1000};
  std::unique_ptr<SceneMgr> scene;
};

TEST_P(PressMerge, PressesCloserThanAHundredMsAreOneBomb) {
  const PressCase c = GetParam();
  Tick();
  clock.Set(1000);
  scene->SetMouseButton(1, 0);
  clock.Set(1000 + c.rightAfterLeftMs);
  scene->SetMouseButton(1, 1);
  Tick();
  EXPECT_EQ(scene->play.GetOruna().GetBombCount(), c.bomb ? 1u : 0u);
  EXPECT_EQ(scene->play.GetOruna().GetLane(), c.lane);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, PressMerge,
    ::testing::Values(PressCase{"both at once", 0, true, 1}, PressCase{"80 ms apart", 80, true, 1},
                      PressCase{"99 ms apart", 99, true, 1},
                      PressCase{"100 ms apart: the right press wins", 100, false, 2},
                      PressCase{"500 ms apart", 500, false, 2}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
      return "Gap" + std::to_string(info.param.rightAfterLeftMs);
    });

TEST_F(PressMerge, LaterLeftPressWinsOverAHeldRightButton) {
  Tick();
  clock.Set(1000);
  scene->SetMouseButton(0, 1);
  Tick();
  ASSERT_EQ(scene->play.GetOruna().GetLane(), 2);
  clock.Set(1500);
  scene->SetMouseButton(1, 1);
  Tick();
  EXPECT_EQ(scene->play.GetOruna().GetLane(), 0) << "the right button is still held";
  EXPECT_EQ(scene->play.GetOruna().GetBombCount(), 0u);
}

}  // namespace
