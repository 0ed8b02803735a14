// Whole runs of the play mode, tick by tick on a controlled wall clock: the
// survival clock, stocks, hits, bombs, death, the game-over hold and the
// difficulty timeline.
#include "play_fixture.h"

namespace {

using playtest::PlayFixture;
using testkit::kTick;

// Knives fly from the start: Oruna, left in the centre lane, is hit sooner or later.
class KnifeRun : public PlayFixture {
 protected:
  std::vector<ScriptEntry> Timeline() const override { return {{0, 2.0f, 1.0f}}; }

  int AliveParticles() const {
    int n = 0;
    for (DWORD i = 0; i < KnifeMgr::kParticleCount; ++i) n += m_play.GetKnives().GetParticle(i).alive;
    return n;
  }

  // A knife in Oruna's lane low enough to hit her within a few ticks.
  bool KnifeCloseInHerLane() const {
    const KnifeMgr& knives = m_play.GetKnives();
    for (DWORD i = 0; i < knives.GetCount(); ++i) {
      const KnifeRecord& k = knives.GetKnife(i);
      if (k.lane == m_play.GetOruna().GetLane() && k.progress > 0.7f) return true;
    }
    return false;
  }

  // Plays the game-over hold and fade until the run is handed over.
  bool PlayUntilFinished() {
    for (int tick = 0; tick < 1000 && m_play.state != PlayMode::kFinished; ++tick) Ticks(1);
    return m_play.state == PlayMode::kFinished;
  }

  // Plays until a knife hits Oruna; false if none does within a long while.
  bool PlayUntilHit() {
    for (int tick = 0; tick < 20000; ++tick) {
      Ticks(1);
      if (m_play.GetOruna().GetState() == Oruna::kHit) return true;
    }
    return false;
  }
};

TEST_F(PlayFixture, SurvivalClockStartsWhenTheFadeInEnds) {
  m_play.Reset();
  m_play.state = PlayMode::kFadeIn;
  Ticks(50);
  EXPECT_EQ(m_play.state, PlayMode::kFadeIn);
  EXPECT_GT(m_play.GetFade(), 0.0f);
  Ticks(1);
  EXPECT_EQ(m_play.state, PlayMode::kPlaying) << "the fade-in ends on its 51st tick";
  EXPECT_EQ(m_play.GetFade(), 0.0f);
  Ticks(62);  // 992 ms of play
  EXPECT_EQ(m_play.seconds, 0u) << "the 816 ms of fade-in are not counted";
  EXPECT_EQ(m_play.milliseconds, 992u);
  Ticks(1);
  EXPECT_EQ(m_play.seconds, 1u);
  EXPECT_EQ(m_play.milliseconds, 8u) << "shown once beyond the second, then dropped";
  Ticks(1);
  EXPECT_EQ(m_play.milliseconds, 16u);
}

TEST_F(PlayFixture, FullMinuteRollsSecondAndMinuteTogetherAndGivesAStock) {
  StartRun();
  m_play.SetMouseButton(1, 1);
  Ticks(1);
  ASSERT_EQ(m_play.GetOruna().GetState(), Oruna::kBombing);
  ASSERT_FLOAT_EQ(m_play.GetOruna().GetLives(), 2.0f);
  m_play.SetMouseButton(0, 0);
  Ticks(60);

  DWORD lastSeconds = 0;
  while (m_play.minutes == 0) {
    Ticks(1);
    ASSERT_LT(m_play.seconds, 60u);
    if (m_play.minutes == 0) lastSeconds = m_play.seconds;
  }
  EXPECT_EQ(lastSeconds, 59u);
  EXPECT_EQ(m_play.seconds, 0u);
  EXPECT_FLOAT_EQ(m_play.GetOruna().GetLives(), 3.0f);
  EXPECT_FLOAT_EQ(m_play.GetInterface().GetStockCount(), 3.0f);

  while (m_play.minutes == 1) Ticks(1);
  EXPECT_FLOAT_EQ(m_play.GetOruna().GetLives(), 3.0f) << "stocks stop at three";
}

TEST_F(PlayFixture, SixtyOneMinutesShowOneHourOneMinute) {
  StartRun();
  while (m_play.hours == 0 || m_play.minutes < 1) {
    Ticks(1);
    ASSERT_LT(m_play.minutes, 60u);
  }
  EXPECT_EQ(m_play.hours, 1u);
  EXPECT_EQ(m_play.minutes, 1u);
  EXPECT_EQ(m_play.seconds, 0u);
  char text[32];
  Interface::FormatClock(text, m_play.milliseconds / 10, m_play.seconds, m_play.minutes, m_play.hours);
  EXPECT_EQ(std::string(text).substr(0, 9), "01:01:00'");
}

TEST_F(PlayFixture, TimelineSetsTheSpeedsOneEntryPerTick) {
  // The timeline is read from the archive the fixture built.
  ASSERT_EQ(m_play.GetTimeline().GetCount(), 1u);
  StartRun();
  Ticks(1);
  EXPECT_FLOAT_EQ(m_play.GetMireva().GetMoveSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(m_play.GetKnives().GetKnifeSpeed(), 0.0f);
  Ticks(5000);
  EXPECT_EQ(m_play.GetKnives().GetCount(), 0u) << "a knife speed of 0 throws nothing";
}

class SteppedTimeline : public PlayFixture {
 protected:
  std::vector<ScriptEntry> Timeline() const override { return {{0, 1.0f, 0.0f}, {2, 2.0f, 0.0f}, {4, 3.0f, 0.0f}}; }
};

TEST_F(SteppedTimeline, CatchesUpOneEntryPerTickAndStopsAtTheLast) {
  StartRun();  // 816 ms of the timeline's clock pass in the fade-in
  Ticks(1);
  EXPECT_FLOAT_EQ(m_play.GetMireva().GetMoveSpeed(), 1.0f);
  m_clock.Advance(10000);  // a stall: both later entries are due at once
  m_play.Update(&m_device, kTick);
  EXPECT_FLOAT_EQ(m_play.GetMireva().GetMoveSpeed(), 2.0f);
  Ticks(1);
  EXPECT_FLOAT_EQ(m_play.GetMireva().GetMoveSpeed(), 3.0f);
  Ticks(100);
  EXPECT_FLOAT_EQ(m_play.GetMireva().GetMoveSpeed(), 3.0f);
  EXPECT_EQ(m_play.GetTimeline().GetIndex(), 2u);
}

TEST_F(KnifeRun, HitStopsTheClockAndDeathFollowsAfterFifteenHundredMs) {
  StartRun();
  ASSERT_TRUE(PlayUntilHit());
  const DWORD hitTime = m_clock.Now();
  const DWORD seconds = m_play.seconds;
  const DWORD milliseconds = m_play.milliseconds;
  EXPECT_TRUE(m_play.GetKnives().IsFrozen());
  EXPECT_TRUE(m_play.GetMireva().IsFrozen());
  EXPECT_TRUE(m_play.GetStage().IsFrozen());

  // Frozen, the backdrop stops turning, while the knife that hit keeps its
  // trail going and Mireva's afterimages keep coming, frame by frame.
  const float angle = m_play.GetStage().GetAngle();
  const int trail = m_play.GetMireva().ActiveTrail();
  const int particles = AliveParticles();
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(m_play.GetStage().GetAngle(), angle);
  EXPECT_GT(m_play.GetMireva().ActiveTrail(), trail);
  EXPECT_GT(AliveParticles(), particles);
  EXPECT_GT(m_play.GetKnives().GetCount(), 0u) << "the knife that hit stays where it is";

  Ticks(93);  // 1488 ms after the hit
  EXPECT_EQ(m_play.GetOruna().GetState(), Oruna::kHit);
  EXPECT_EQ(m_play.state, PlayMode::kPlaying);
  Ticks(1);  // 1504 ms: the first tick past 1500
  EXPECT_EQ(m_clock.Now() - hitTime, 1504u);
  EXPECT_EQ(m_play.GetOruna().GetState(), Oruna::kDead);
  EXPECT_EQ(m_play.state, PlayMode::kGameOver);
  EXPECT_EQ(m_play.seconds, seconds) << "the clock stood still while she was hit";
  EXPECT_EQ(m_play.milliseconds, milliseconds);
  EXPECT_EQ(m_play.GetKnives().GetCount(), 0u);
  EXPECT_EQ(m_play.GetMireva().GetMoveState(), Mireva::kGameOver);
  EXPECT_EQ(m_play.GetMireva().GetSpellState(), Mireva::kIdle);
  EXPECT_EQ(m_play.GetStage().GetMode(), 0);

  // The hold: 2000 ms of wall clock, then 51 ticks of fade.
  Ticks(124);
  EXPECT_EQ(m_play.GetFade(), 1.0f);
  Ticks(50);
  EXPECT_EQ(m_play.state, PlayMode::kGameOver);
  EXPECT_GT(m_play.GetFade(), 0.0f);
  Ticks(1);
  EXPECT_EQ(m_play.state, PlayMode::kFinished);
  EXPECT_EQ(m_play.seconds, seconds);
  EXPECT_EQ(m_play.GetBombCount(), 0u);
}

DWORD TotalMs(const PlayMode& play) {
  return ((play.hours * 60 + play.minutes) * 60 + play.seconds) * 1000 + play.milliseconds;
}

// Frames stall while a knife closes in, so the hit comes on a tick that
// counted a long interval: its excess over a second shows in the
// milliseconds, and the hit stops the clock there. The run reaches the
// result screen with whole seconds carried out of it, the same time told
// in a form whose milliseconds fit three digits.
TEST_F(KnifeRun, StallEndingOnTheTickOfAHitIsHandedOverInWholeSeconds) {
  StartRun();
  for (int tick = 0; tick < 20000 && m_play.GetOruna().GetState() != Oruna::kHit; ++tick) {
    if (KnifeCloseInHerLane()) m_clock.Advance(9000);
    Ticks(1);
  }
  ASSERT_EQ(m_play.GetOruna().GetState(), Oruna::kHit);
  ASSERT_GE(m_play.milliseconds, 1000u);
  const DWORD total = TotalMs(m_play);
  ASSERT_TRUE(PlayUntilFinished());
  EXPECT_LT(m_play.milliseconds, 1000u);
  EXPECT_LT(m_play.seconds, 60u);
  EXPECT_EQ(TotalMs(m_play), total);
}

struct ClockAtDeath {
  DWORD hours, minutes, seconds, milliseconds;
  DWORD handedHours, handedMinutes, handedSeconds, handedMilliseconds;
};

void PrintTo(const ClockAtDeath& c, std::ostream* os) {
  *os << c.hours << "h" << c.minutes << "m" << c.seconds << "s" << c.milliseconds << "ms";
}

class HandOver : public KnifeRun, public ::testing::WithParamInterface<ClockAtDeath> {};

TEST_P(HandOver, CarriesWholeSecondsUpToTheHours) {
  const ClockAtDeath& c = GetParam();
  StartRun();
  ASSERT_TRUE(PlayUntilHit());
  Ticks(94);
  ASSERT_EQ(m_play.state, PlayMode::kGameOver);
  m_play.hours = c.hours;
  m_play.minutes = c.minutes;
  m_play.seconds = c.seconds;
  m_play.milliseconds = c.milliseconds;
  ASSERT_TRUE(PlayUntilFinished());
  EXPECT_EQ(m_play.hours, c.handedHours);
  EXPECT_EQ(m_play.minutes, c.handedMinutes);
  EXPECT_EQ(m_play.seconds, c.handedSeconds);
  EXPECT_EQ(m_play.milliseconds, c.handedMilliseconds);
}

INSTANTIATE_TEST_SUITE_P(Clocks, HandOver,
                         ::testing::Values(ClockAtDeath{0, 0, 3, 999, 0, 0, 3, 999},
                                           ClockAtDeath{0, 0, 3, 1000, 0, 0, 4, 0},
                                           ClockAtDeath{0, 0, 3, 9336, 0, 0, 12, 336},
                                           ClockAtDeath{0, 2, 59, 1500, 0, 3, 0, 500},
                                           ClockAtDeath{1, 59, 59, 1001, 2, 0, 0, 1}));

TEST_F(KnifeRun, GameOverHoldIsWallClockTime) {
  StartRun();
  ASSERT_TRUE(PlayUntilHit());
  Ticks(94);
  ASSERT_EQ(m_play.state, PlayMode::kGameOver);
  m_clock.Advance(5000);  // no frames for a while, as when minimised
  m_play.Update(&m_device, kTick);
  EXPECT_LT(m_play.GetFade(), 1.0f) << "the fade starts on the first tick after the hold";
}

struct BombTiming {
  int ticksAfterHit;
  bool saved;
};

class BombAfterHit : public KnifeRun, public ::testing::WithParamInterface<BombTiming> {};

TEST_P(BombAfterHit, SavesHerOnlyWithinFiveHundredMs) {
  StartRun();
  ASSERT_TRUE(PlayUntilHit());
  const DWORD seconds = m_play.seconds;
  Ticks(GetParam().ticksAfterHit - 1);
  m_play.SetMouseButton(1, 1);
  Ticks(1);
  if (!GetParam().saved) {
    EXPECT_EQ(m_play.GetOruna().GetState(), Oruna::kHit);
    Ticks(94 - GetParam().ticksAfterHit);
    EXPECT_EQ(m_play.GetOruna().GetState(), Oruna::kDead);
    EXPECT_EQ(m_play.state, PlayMode::kGameOver);
    return;
  }
  ASSERT_EQ(m_play.GetOruna().GetState(), Oruna::kBombing);
  EXPECT_FLOAT_EQ(m_play.GetOruna().GetLives(), 2.0f);
  for (int tick = 0; tick < 50; ++tick) {
    Ticks(1);
    ASSERT_EQ(m_play.GetOruna().GetState(), Oruna::kBombing);
    EXPECT_EQ(m_play.GetKnives().GetCount(), 0u);
    EXPECT_EQ(m_play.seconds, seconds) << "the clock stands still while bombing";
  }
  Ticks(1);
  EXPECT_EQ(m_play.GetOruna().GetState(), Oruna::kAfterBomb);
  EXPECT_EQ(m_play.state, PlayMode::kPlaying);
  EXPECT_FALSE(m_play.GetKnives().IsFrozen());
  EXPECT_EQ(m_play.GetBombCount(), 1u);
}

// Ticks land every 16 ms: 31 ticks are 496 ms after the hit, 32 are 512 ms.
INSTANTIATE_TEST_SUITE_P(Window, BombAfterHit,
                         ::testing::Values(BombTiming{1, true}, BombTiming{31, true}, BombTiming{32, false}));

TEST_F(KnifeRun, KnifeNeverHitsDuringABomb) {
  StartRun();
  int bombs = 0;
  for (int tick = 0; tick < 20000 && bombs < 3; ++tick) {
    // Bomb just before a knife in her lane gets low enough to hit.
    if (KnifeCloseInHerLane() && m_play.GetOruna().GetState() != Oruna::kBombing) {
      m_play.SetMouseButton(1, 1);
      Ticks(1);
      ASSERT_EQ(m_play.GetOruna().GetState(), Oruna::kBombing);
      m_play.SetMouseButton(0, 0);
      ++bombs;
      for (int t = 0; t < 50; ++t) {
        Ticks(1);
        ASSERT_NE(m_play.GetOruna().GetState(), Oruna::kHit);
        ASSERT_EQ(m_play.GetKnives().GetCount(), 0u);
      }
      continue;
    }
    Ticks(1);
    ASSERT_NE(m_play.GetOruna().GetState(), Oruna::kHit) << "bombs came too late";
  }
  EXPECT_EQ(bombs, 3);
  EXPECT_EQ(m_play.GetBombCount(), 3u);
}

}  // namespace
