// The knife manager: volleys, lanes, the hit height, removal, freezing and
// the spawn limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "KnifeMgr.h"
#include "test_clock.h"

namespace {

using testkit::kTick;

// Mireva's hand is 50 above her position, so this thrower starts knives at
// exactly y -20, the lowest height that still hits.
const float kThrowerAtHitHeight = -70.0f;

// Gives each test an empty manager with a knife speed above zero, since at zero a volley is
// accepted but adds nothing.
class KnifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the rand() sequence repeat from run to run.
    srand(7);
    m_knives.Init();
    m_knives.SetKnifeSpeed(1.0f);
  }
  void TearDown() override { m_knives.Release(); }
  // Spawns volleys until the count stands exactly at n.
  void FillTo(DWORD n) {
    // A volley adds one or two knives, so the count can jump over n and is then trimmed from the
    // end: for n = 62, 61 plus two gives 63, and one removal lands on 62. For n = 64, a lone knife
    // at 62 leads to 63, which is taken back to 62 until a pair arrives. With a knife speed of 0
    // this would never end.
    while (m_knives.GetCount() != n) {
      // From 63 only removal helps: volleys are refused there.
      if (m_knives.GetCount() > n || m_knives.GetCount() == 63) {
        m_knives.Remove(m_knives.GetCount() - 1);
      } else {
        m_knives.Spawn(0.0f, 0.0f, 150.0f);
      }
    }
  }

  KnifeMgr m_knives;
};

TEST_F(KnifeTest, VolleyIsOneOrTwoKnivesInDistinctLanes) {
  std::set<DWORD> sizes;
  std::set<WORD> loneLanes;
  for (int volley = 0; volley < 300; ++volley) {
    m_knives.Clear();
    ASSERT_TRUE(m_knives.Spawn(10.0f, 0.0f, 150.0f));
    const DWORD n = m_knives.GetCount();
    sizes.insert(n);
    ASSERT_TRUE(n == 1 || n == 2);
    if (n == 2) {
      EXPECT_NE(m_knives.GetKnife(0).lane, m_knives.GetKnife(1).lane);
    } else {
      loneLanes.insert(m_knives.GetKnife(0).lane);
    }
    for (DWORD i = 0; i < n; ++i) {
      const KnifeRecord& k = m_knives.GetKnife(i);
      EXPECT_FLOAT_EQ(k.start[0], -10.0f);
      EXPECT_FLOAT_EQ(k.start[1], 50.0f);
      const float laneX[3] = {-40.0f, -20.0f, 0.0f};
      EXPECT_FLOAT_EQ(k.target[0], laneX[k.lane]);
      EXPECT_FLOAT_EQ(k.target[1], -50.0f);
      EXPECT_LT(k.colour, 3);
    }
  }
  EXPECT_EQ(sizes.size(), 2u);
  EXPECT_EQ(loneLanes.size(), 3u) << "a lone knife may take any lane";
}

TEST_F(KnifeTest, KnifeSpeedZeroRefusesVolleys) {
  m_knives.SetKnifeSpeed(0.0f);
  // Spawn still returns true here; false is its answer when the slots run short, as at 63 and 64
  // knives in the next test.
  EXPECT_TRUE(m_knives.Spawn(0.0f, 0.0f, 150.0f));
  EXPECT_EQ(m_knives.GetCount(), 0u);
}

TEST_F(KnifeTest, SixtyTwoInUseStillTakesAVolleyOfTwo) {
  bool sawFullHouse = false;
  for (int attempt = 0; attempt < 50 && !sawFullHouse; ++attempt) {
    FillTo(62);
    ASSERT_TRUE(m_knives.Spawn(0.0f, 0.0f, 150.0f));
    ASSERT_GE(m_knives.GetCount(), 63u);
    // Only a pair brings 62 to 64; a lone knife stops at 63, so the attempt is repeated, up to 50
    // times.
    sawFullHouse = m_knives.GetCount() == 64;
  }
  EXPECT_TRUE(sawFullHouse);
  // At 63 one slot is still free, yet the volley is refused, because there must be room for two.
  for (DWORD n : {63u, 64u}) {
    FillTo(n);
    EXPECT_FALSE(m_knives.Spawn(0.0f, 0.0f, 150.0f));
    EXPECT_EQ(m_knives.GetCount(), n);
  }
}

TEST_F(KnifeTest, HitsOnlyItsOwnLaneAtOrBelowMinusTwenty) {
  for (int volley = 0; volley < 30; ++volley) {
    m_knives.Clear();
    m_knives.Spawn(0.0f, kThrowerAtHitHeight, 150.0f);
    std::set<WORD> lanes;
    // No Update runs in this test, so the knives are still at their starting height when they are
    // tested.
    for (DWORD i = 0; i < m_knives.GetCount(); ++i) lanes.insert(m_knives.GetKnife(i).lane);
    for (WORD lane = 0; lane < 3; ++lane)
      EXPECT_EQ(m_knives.HitTest(lane, nullptr), lanes.count(lane) == 1) << "lane " << lane;
  }
  m_knives.Clear();
  m_knives.Spawn(0.0f, kThrowerAtHitHeight + 0.01f, 150.0f);  // y -19.99
  for (WORD lane = 0; lane < 3; ++lane) EXPECT_FALSE(m_knives.HitTest(lane, nullptr));
}

TEST_F(KnifeTest, KnifeReachingNinetyPercentIsGoneBeforeTheHitTest) {
  m_knives.SetKnifeSpeed(31.0f);  // 31 x 1.5 x 0.02 = 0.93 in one tick
  std::set<DWORD> volleys;
  for (int volley = 0; volley < 20; ++volley) {
    m_knives.Clear();
    m_knives.Spawn(0.0f, 0.0f, 150.0f);
    const DWORD n = m_knives.GetCount();
    volleys.insert(n);
    // Progress jumps from 0 to 0.93, past the 0.9 limit, so the knife in slot 0 is removed in this
    // very tick: a pair leaves one, a lone knife none.
    m_knives.Update(nullptr, 1, kTick);
    // The second knife of a volley moves into the freed slot 0 and is looked
    // at only on the next tick.
    EXPECT_EQ(m_knives.GetCount(), n - 1);
    m_knives.Update(nullptr, 1, kTick);
    EXPECT_EQ(m_knives.GetCount(), 0u);
    for (WORD lane = 0; lane < 3; ++lane) EXPECT_FALSE(m_knives.HitTest(lane, nullptr));
  }
  EXPECT_EQ(volleys.size(), 2u);
}

TEST_F(KnifeTest, KnivesFlyTheEasedPathAndVanishAtNinetyPercent) {
  // A lone knife stays in slot 0 for its whole flight, so GetKnife(0) follows the same one
  // throughout.
  do {
    m_knives.Clear();
    m_knives.Spawn(0.0f, 0.0f, 150.0f);
  } while (m_knives.GetCount() != 1);
  const WORD lane = m_knives.GetKnife(0).lane;
  float lastY = 50.0f;
  int ticks = 0;
  bool hitSeen = false;
  while (m_knives.GetCount() > 0 && ticks < 100) {
    m_knives.Update(nullptr, 1, kTick);
    ++ticks;
    if (m_knives.GetCount() == 0) break;
    const KnifeRecord& k = m_knives.GetKnife(0);
    EXPECT_LT(k.position[1], lastY);
    EXPECT_LT(k.progress, 0.9f);
    EXPECT_NEAR(k.scale, k.progress * 2.0f + 0.5f, 1e-6f);
    lastY = k.position[1];
    hitSeen = hitSeen || m_knives.HitTest(lane, nullptr);
  }
  // 1.5 progress per second: 0.9 is reached on the 30th tick.
  EXPECT_NEAR(ticks, 30, 1);
  // The fall from 50 toward -50 must pass -20 before the knife vanishes, or it could never hit.
  EXPECT_TRUE(hitSeen);
}

TEST_F(KnifeTest, SlowModePacesKnivesInFlight) {
  m_knives.Spawn(0.0f, 0.0f, 150.0f);
  m_knives.Update(nullptr, 1, kTick);
  EXPECT_NEAR(m_knives.GetKnife(0).progress, 1.0f * 1.5f * kTick, 1e-6f);
  m_knives.SetSpeedMode(1);
  m_knives.SetKnifeSpeed(5.0f);  // only knives thrown later take it
  // One normal tick gives 1.5 x 0.02 = 0.03 and one slow tick 0.5 x 0.02 = 0.01, so the sum is
  // 0.04; the new speed of 5 must not show in it.
  m_knives.Update(nullptr, 1, kTick);
  EXPECT_NEAR(m_knives.GetKnife(0).progress, 1.5f * kTick + 0.5f * kTick, 1e-6f);
}

TEST_F(KnifeTest, RemoveMovesTheLastKnifeIntoTheGap) {
  FillTo(3);
  // A copy, not a reference, because Remove(0) empties slot 2.
  const KnifeRecord third = m_knives.GetKnife(2);
  EXPECT_TRUE(m_knives.Remove(0));
  EXPECT_EQ(m_knives.GetCount(), 2u);
  EXPECT_EQ(m_knives.GetKnife(0).lane, third.lane);
  EXPECT_EQ(m_knives.GetKnife(0).colour, third.colour);
  EXPECT_FALSE(m_knives.GetKnife(2).active);
  // Index 2 equals the count now, so it is out of range and nothing is removed.
  EXPECT_FALSE(m_knives.Remove(2));
  EXPECT_TRUE(m_knives.Remove(1));
  EXPECT_TRUE(m_knives.Remove(0));
  EXPECT_EQ(m_knives.GetCount(), 0u);
  EXPECT_FALSE(m_knives.Remove(0));
}

TEST_F(KnifeTest, FrozenKnivesStandStillButStillHit) {
  m_knives.Spawn(0.0f, kThrowerAtHitHeight, 150.0f);
  const KnifeRecord before = m_knives.GetKnife(0);
  m_knives.SetFreeze(true);
  // Unfrozen, 100 ticks would add 100 x 0.03 = 3.0, far past the 0.9 at which a knife is removed.
  for (int tick = 0; tick < 100; ++tick) m_knives.Update(nullptr, 1, kTick);
  EXPECT_EQ(m_knives.GetKnife(0).progress, before.progress);
  EXPECT_EQ(m_knives.GetKnife(0).position[1], before.position[1]);
  EXPECT_TRUE(m_knives.HitTest(before.lane, nullptr));
  m_knives.SetFreeze(false);
  m_knives.Update(nullptr, 1, kTick);
  EXPECT_GT(m_knives.GetKnife(0).progress, before.progress);
}

TEST_F(KnifeTest, ClearLeavesNothingToHit) {
  // Thrown at the hit height, so a knife left behind by Clear would be caught by the lane checks.
  m_knives.Spawn(0.0f, kThrowerAtHitHeight, 150.0f);
  m_knives.Clear();
  EXPECT_EQ(m_knives.GetCount(), 0u);
  for (WORD lane = 0; lane < 3; ++lane) EXPECT_FALSE(m_knives.HitTest(lane, nullptr));
}

}  // namespace
