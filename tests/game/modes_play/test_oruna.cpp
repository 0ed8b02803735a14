// Oruna's lanes, slow lane changes, bombs, the hit window and death, driven
// tick by tick with a controlled clock.
#include <gtest/gtest.h>

#include <cmath>

#include "Oruna.h"
#include "test_clock.h"

namespace {

using testkit::kTick;
using testkit::kTickMs;
using testkit::TestClock;

// Drives one Oruna without a device, feeding her button states and clock times and checking lane,
// pose, state and stocks after each update. The fixture initialises and resets her, then runs one
// tick, so a test body begins with her settled in the centre lane. Button input takes effect only
// in an update, so helpers set the buttons first and then tick. Tests that need an exact
// millisecond set the clock themselves and call the update directly.
class OrunaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oruna.Init();
    m_oruna.Reset();
    Tick();
  }
  void TearDown() override { m_oruna.Release(); }
  // The clock moves before the update, so Oruna sees the new time within the same tick.
  void Tick() {
    m_clock.Advance(kTickMs);
    m_oruna.Update(nullptr, kTick);
  }
  // The buttons stay as set after this returns, so later plain ticks run with them still held.
  void Press(BYTE left, BYTE right) {
    m_oruna.SetMouseButton(left, right);
    Tick();
  }

  // Declared before Oruna, so the clock is built first and outlives her.
  TestClock m_clock;
  Oruna m_oruna;
};

TEST_F(OrunaTest, FirstTickAfterResetSettlesInTheCentre) {
  EXPECT_EQ(m_oruna.GetLane(), 1);
  EXPECT_EQ(m_oruna.GetPose(), 0);
  EXPECT_EQ(m_oruna.GetState(), Oruna::kNormal);
  EXPECT_FLOAT_EQ(m_oruna.GetLives(), 3.0f);
}

TEST_F(OrunaTest, ButtonsPickTheLaneOnTheSameTick) {
  for (int round = 0; round < 20; ++round) {
    Press(1, 0);
    EXPECT_EQ(m_oruna.GetLane(), 0);
    // The side poses are checked as a range, 1 to 4 on the left and 5 to 8 on the right, since no
    // single one is promised.
    EXPECT_GE(m_oruna.GetPose(), 1);
    EXPECT_LE(m_oruna.GetPose(), 4);
    Press(0, 0);
    EXPECT_EQ(m_oruna.GetLane(), 1);
    EXPECT_EQ(m_oruna.GetPose(), 0);
    Press(0, 1);
    EXPECT_EQ(m_oruna.GetLane(), 2);
    EXPECT_GE(m_oruna.GetPose(), 5);
    EXPECT_LE(m_oruna.GetPose(), 8);
    Press(0, 0);
  }
}

TEST_F(OrunaTest, PressAndReleaseBetweenTicksChangeNothing) {
  m_oruna.SetMouseButton(1, 0);
  m_oruna.SetMouseButton(0, 0);
  Tick();
  EXPECT_EQ(m_oruna.GetLane(), 1);
  EXPECT_EQ(m_oruna.IsMoving(), 0);
}

TEST_F(OrunaTest, SlowModeChangeTakesSevenTicksAndCanBeCancelled) {
  m_oruna.SetMode(1);
  Tick();  // entering slow mode, the progress settles at 0 while she stands
  Press(1, 0);
  // The press above already ran tick 1, so this loop ends on tick 6 and the next tick is the
  // seventh.
  for (int tick = 2; tick <= 6; ++tick) Tick();
  EXPECT_EQ(m_oruna.GetLane(), 1) << "still pending after six ticks";
  EXPECT_EQ(m_oruna.IsMoving(), 1);
  Tick();
  EXPECT_EQ(m_oruna.GetLane(), 0);
  EXPECT_EQ(m_oruna.IsMoving(), 0);

  // Only two of the seven ticks pass here, so she still counts as being in lane 0 when left is
  // pressed again.
  Press(0, 0);  // back toward the centre...
  Tick();
  Press(1, 0);  // ...and back to the lane she is in before it completes
  EXPECT_EQ(m_oruna.IsMoving(), 0);
  for (int tick = 0; tick < 10; ++tick) Tick();
  EXPECT_EQ(m_oruna.GetLane(), 0);

  m_oruna.SetMode(0);
  Press(0, 1);
  EXPECT_EQ(m_oruna.GetLane(), 2) << "normal mode completes on the first tick";
}

TEST_F(OrunaTest, BombNeedsAStockAndLastsFiftyOneTicks) {
  // She starts off-centre so that a refused bomb, which leaves her in lane 0, differs from a real
  // one, which puts her in lane 1.
  Press(1, 0);
  m_oruna.SetLives(0.0f);
  Press(1, 1);
  EXPECT_EQ(m_oruna.GetState(), Oruna::kNormal) << "no bomb without stocks";
  EXPECT_EQ(m_oruna.GetLane(), 0) << "and no move";
  EXPECT_EQ(m_oruna.GetBombCount(), 0u);

  Press(0, 0);
  Press(1, 0);
  m_oruna.SetLives(1.0f);
  Press(1, 1);
  EXPECT_EQ(m_oruna.GetState(), Oruna::kBombing);
  EXPECT_FLOAT_EQ(m_oruna.GetLives(), 0.0f);
  EXPECT_EQ(m_oruna.GetBombCount(), 1u);
  EXPECT_EQ(m_oruna.GetLane(), 1) << "she jumps to the centre at once";
  m_oruna.SetMouseButton(1, 0);  // ignored while bombing
  // The tick that starts the bomb is not counted: 50 more leave her bombing and the next one ends
  // it.
  for (int tick = 1; tick <= 50; ++tick) Tick();
  EXPECT_EQ(m_oruna.GetState(), Oruna::kBombing);
  EXPECT_EQ(m_oruna.GetLane(), 1);
  Tick();
  EXPECT_EQ(m_oruna.GetState(), Oruna::kAfterBomb) << "the bomb ends on its 51st tick";
}

TEST_F(OrunaTest, OnlyAFreshPressOfBothFiresABomb) {
  // With no stock the pair is refused but stays held, so the stock given afterwards must not set
  // it off.
  m_oruna.SetLives(0.0f);
  Press(1, 1);
  m_oruna.SetLives(1.0f);
  Tick();
  EXPECT_EQ(m_oruna.GetBombCount(), 0u) << "a pair held on is not a fresh press";
  Press(0, 0);
  Press(1, 1);
  EXPECT_EQ(m_oruna.GetBombCount(), 1u);
}

struct BombWindowCase {
  DWORD msAfterHit;
  bool saved;
};

// OrunaTest already derives from the test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class OrunaBombWindow : public OrunaTest, public ::testing::WithParamInterface<BombWindowCase> {};

TEST_P(OrunaBombWindow, BombWithinFiveHundredMsSavesHer) {
  const BombWindowCase c = GetParam();
  m_oruna.Hit();
  const DWORD hitTime = m_clock.Now();
  m_oruna.SetHitLane(m_oruna.GetLane());
  // The time is set exactly because Tick would add its own step and push the 499 ms case past the
  // limit.
  m_clock.Set(hitTime + c.msAfterHit);
  m_oruna.SetMouseButton(1, 1);
  m_oruna.Update(nullptr, kTick);
  if (c.saved) {
    EXPECT_EQ(m_oruna.GetState(), Oruna::kBombing);
    for (int tick = 0; tick < 51; ++tick) Tick();
    EXPECT_EQ(m_oruna.GetState(), Oruna::kAfterBomb);
    EXPECT_FALSE(m_oruna.IsHit());
    EXPECT_FALSE(m_oruna.IsDead());
    return;
  }
  EXPECT_EQ(m_oruna.GetState(), Oruna::kHit);
  // Death needs more than 1500 ms, so both sides of that limit are tried.
  m_clock.Set(hitTime + 1500);
  m_oruna.Update(nullptr, kTick);
  EXPECT_EQ(m_oruna.GetState(), Oruna::kHit) << "at exactly 1500 ms she is still hit";
  m_clock.Set(hitTime + 1501);
  m_oruna.Update(nullptr, kTick);
  EXPECT_EQ(m_oruna.GetState(), Oruna::kDead);
  EXPECT_TRUE(m_oruna.IsDead());
  EXPECT_FALSE(m_oruna.IsHit());
}

INSTANTIATE_TEST_SUITE_P(Window, OrunaBombWindow,
                         ::testing::Values(BombWindowCase{0, true}, BombWindowCase{499, true},
                                           BombWindowCase{500, false}, BombWindowCase{900, false}));

TEST_F(OrunaTest, HitHoldsHerLaneAndIgnoresSingleButtons) {
  Press(0, 1);
  m_oruna.Hit();
  m_oruna.SetHitLane(m_oruna.GetLane());
  Press(1, 0);
  Press(0, 0);
  EXPECT_EQ(m_oruna.GetLane(), 2);
  EXPECT_EQ(m_oruna.GetState(), Oruna::kHit);
}

TEST_F(OrunaTest, DeathPoseFollowsTheLaneAndSheTrembles) {
  const struct {
    BYTE left, right;
    WORD pose;
  } cases[] = {{1, 0, 11}, {0, 0, 10}, {0, 1, 12}};
  for (const auto& c : cases) {
    // The previous case left her dead, so each one starts over from a reset.
    m_oruna.Reset();
    Press(c.left, c.right);
    m_oruna.Hit();
    m_oruna.SetHitLane(m_oruna.GetLane());
    // The tick that follows adds its own step, so the update runs safely beyond the 1500 ms limit.
    m_clock.Advance(1501);
    Tick();
    ASSERT_EQ(m_oruna.GetState(), Oruna::kDead);
    EXPECT_EQ(m_oruna.GetPose(), c.pose);
    Tick();
    const float first = m_oruna.BodyScale();
    Tick();
    const float second = m_oruna.BodyScale();
    // The scale alternates between 0.808 and 0.792: the sum is 1.6 and the gap 0.016, whichever
    // comes first.
    EXPECT_NEAR(first + second, 1.6f, 1e-5f);
    EXPECT_NEAR(std::fabs(first - second), 0.016f, 1e-5f);
  }
}

TEST_F(OrunaTest, StocksAreCappedAtThree) {
  m_oruna.SetLives(4.0f);
  EXPECT_FLOAT_EQ(m_oruna.GetLives(), 3.0f);
  // Drops below the cap first, to show that exactly three can be reached again and that four is
  // still cut.
  m_oruna.SetLives(2.0f);
  m_oruna.SetLives(3.0f);
  EXPECT_FLOAT_EQ(m_oruna.GetLives(), 3.0f);
  m_oruna.SetLives(4.0f);
  EXPECT_FLOAT_EQ(m_oruna.GetLives(), 3.0f);
}

}  // namespace
