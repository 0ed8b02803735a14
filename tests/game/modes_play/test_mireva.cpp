// Mireva's walk, wind-up and throw, her spell timer and its phases, the
// freeze and the game-over hold, tick by tick on game time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "Mireva.h"
#include "test_clock.h"

namespace {

using testkit::kTick;
using testkit::TestClock;

// Drives Mireva through Update alone, one kTick at a time; no test here advances m_clock.
class MirevaTest : public ::testing::Test {
 protected:
  void SetUp() override { m_mireva.Init(); }
  void TearDown() override { m_mireva.Release(); }
  void Tick() { m_mireva.Update(nullptr, kTick); }

  TestClock m_clock;
  Mireva m_mireva;
};

// A seed whose second draw wins the spell roll (below 7 out of 10) or loses it;
// with a move speed of 0 the first draw is her only lane choice.
unsigned SeedForRoll(bool win) {
  // The search itself uses up draws, so a caller must pass the result to srand again before the
  // first tick. Of the ten outcomes, 0 to 6 win and 7 to 9 lose.
  for (unsigned seed = 1;; ++seed) {
    srand(seed);
    rand();
    if ((rand() % 10 < 7) == win) return seed;
  }
}

TEST_F(MirevaTest, ThrowCycleWindsUpForTwentyEightTicksWithTheLanesFrames) {
  srand(3);
  m_mireva.SetMoveSpeed(2.0f);
  std::set<WORD> lanesSeen;
  for (int cycle = 0; cycle < 40; ++cycle) {
    const WORD laneBefore = m_mireva.GetLane();
    Tick();  // choose
    ASSERT_EQ(m_mireva.GetMoveState(), Mireva::kMoving);
    const WORD lane = m_mireva.GetLane();
    lanesSeen.insert(lane);
    // GetLane already gives the lane she is heading for, so comparing it with the old one tells
    // the frame: 0 for staying, 1 toward a lower lane, 2 toward a higher one.
    const WORD expectFrame = lane == laneBefore ? 0 : (lane < laneBefore ? 1 : 2);
    EXPECT_EQ(m_mireva.GetFrame(), expectFrame);

    while (m_mireva.GetMoveState() != Mireva::kWindUp) Tick();
    int windUpTicks = 0;
    std::set<WORD> frames;
    while (!m_mireva.IsThrowing()) {
      // Read before the tick, so the frame shown once the knife is thrown stays out of the set.
      frames.insert(m_mireva.GetFrame());
      Tick();
      ++windUpTicks;
      ASSERT_LT(windUpTicks, 100);
    }
    EXPECT_EQ(windUpTicks, 28);
    EXPECT_EQ(m_mireva.GetMoveState(), Mireva::kRecover);
    const std::set<WORD> expected = lane == 2 ? std::set<WORD>{7, 8, 9, 10} : std::set<WORD>{3, 4, 5, 6};
    EXPECT_EQ(frames, expected);
    // With the throw still flagged, the wind-up loop of the next cycle would end before its first
    // tick.
    m_mireva.ClearThrow();
    for (int tick = 0; tick < 11; ++tick) Tick();
    EXPECT_EQ(m_mireva.GetMoveState(), Mireva::kRecover);
    Tick();
    EXPECT_EQ(m_mireva.GetMoveState(), Mireva::kChoose) << "twelve ticks of recovery";
  }
  EXPECT_EQ(lanesSeen.size(), 3u);
}

TEST_F(MirevaTest, MoveSpeedZeroNeverThrows) {
  srand(11);
  // 2000 ticks of 20 ms are 40 s, short of the 60 s spell interval, so no spell roll mixes in.
  for (int tick = 0; tick < 2000; ++tick) {
    Tick();
    ASSERT_FALSE(m_mireva.IsThrowing());
  }
  EXPECT_EQ(m_mireva.GetMoveState(), Mireva::kMoving);
  EXPECT_FLOAT_EQ(m_mireva.GetX(), 0.0f);
}

TEST_F(MirevaTest, SpellRollPhasesAndLength) {
  srand(SeedForRoll(true));
  std::vector<WORD> spell;
  // Entry i holds the state after tick i + 1. The 800 ticks after the roll cover the whole spell
  // and the start of the next interval.
  for (int tick = 1; tick <= 3002 + 800; ++tick) {
    Tick();
    spell.push_back(m_mireva.GetSpellState());
  }
  // 60000 ms lose 19.9999996 per tick: the roll comes on the 3002nd tick.
  EXPECT_EQ(spell[3000], Mireva::kIdle);
  EXPECT_EQ(spell[3001], Mireva::kStarting);
  EXPECT_EQ(spell[3002], Mireva::kPhaseB) << "the first phase is 4";
  EXPECT_EQ(m_mireva.GetSpellCount(), 1u);

  // Runs of one phase: 52 ticks each including the switching tick.
  std::vector<int> runs;
  size_t end = 3002;
  for (size_t i = 3002; i < spell.size() && spell[i] != Mireva::kIdle; ++i) {
    if (i == 3002 || spell[i] != spell[i - 1]) runs.push_back(0);
    ++runs.back();
    EXPECT_TRUE(spell[i] == Mireva::kPhaseA || spell[i] == Mireva::kPhaseB);
    end = i + 1;
  }
  ASSERT_GT(runs.size(), 3u);
  // The last run is left out because the spell's end cuts it short: after the starting tick 752
  // ticks remain, 14 runs of 52 and one of 24.
  for (size_t r = 0; r + 1 < runs.size(); ++r) EXPECT_EQ(runs[r], 52) << "run " << r;
  // From the roll (index 3001) to the return to idle: 753 ticks.
  EXPECT_EQ(end - 3001, 753u);
  EXPECT_EQ(spell[end], Mireva::kIdle);
  // Here end is 3001 + 753 = 3754 and the last index is 3801, so 47 ticks have run since the
  // reset: 60000 - 47 x 20 = 59060.
  EXPECT_FLOAT_EQ(m_mireva.GetSpellCountdown(), 60000.0f - (spell.size() - 1 - end) * 20.0f)
      << "the interval starts again";
}

TEST_F(MirevaTest, LostRollRestartsTheInterval) {
  srand(SeedForRoll(false));
  for (int tick = 1; tick <= 3002; ++tick) Tick();
  EXPECT_EQ(m_mireva.GetSpellState(), Mireva::kIdle);
  // The full 60000 shows that the roll's own tick takes nothing off the new interval.
  EXPECT_FLOAT_EQ(m_mireva.GetSpellCountdown(), 60000.0f);
  EXPECT_EQ(m_mireva.GetSpellCount(), 0u);
}

TEST_F(MirevaTest, BlockedSpellsAndTheGameOverFrame) {
  srand(SeedForRoll(true));
  m_mireva.ShowGameOver();
  for (int tick = 1; tick <= 3002; ++tick) Tick();
  EXPECT_EQ(m_mireva.GetSpellState(), Mireva::kIdle) << "a won roll counts as lost";
  EXPECT_FLOAT_EQ(m_mireva.GetSpellCountdown(), 60000.0f);
  EXPECT_EQ(m_mireva.GetMoveState(), Mireva::kGameOver);
  EXPECT_EQ(m_mireva.GetFrame(), 13);
  EXPECT_EQ(m_mireva.GetSpellCount(), 0u);
}

TEST_F(MirevaTest, FrozenRunsNoTimer) {
  srand(5);
  m_mireva.SetMoveSpeed(2.0f);
  for (int tick = 0; tick < 40; ++tick) Tick();
  const WORD state = m_mireva.GetMoveState();
  const WORD frame = m_mireva.GetFrame();
  const float x = m_mireva.GetX();
  const float countdown = m_mireva.GetSpellCountdown();
  m_mireva.SetFrozen(true);
  // 4000 ticks are 80 s, longer than the 60 s interval, so a countdown still running would have
  // reached its roll.
  for (int tick = 0; tick < 4000; ++tick) Tick();
  EXPECT_EQ(m_mireva.GetMoveState(), state);
  EXPECT_EQ(m_mireva.GetFrame(), frame);
  EXPECT_EQ(m_mireva.GetX(), x);
  EXPECT_EQ(m_mireva.GetSpellCountdown(), countdown);
  EXPECT_FALSE(m_mireva.IsThrowing());
}

}  // namespace
