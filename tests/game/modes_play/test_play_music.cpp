// Mireva's spell as the play mode turns it into music (on real OpenAL), knife
// pace, Oruna's lane speed and the stage's backdrop.
#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <thread>

#include "play_fixture.h"
#include "wait_until.h"

namespace {

using playtest::PlayFixture;

// The playing looped source and the length of its buffer in bytes (the two
// loops differ in length), or 0 when none or more than one plays.
struct Loop {
  ALuint source = 0;
  ALint bytes = 0;
  ALint offset = 0;
};

Loop PlayingLoop() {
  Loop found;
  int playing = 0;
  for (ALuint name = 1; name < 512; ++name) {
    if (!alIsSource(name)) continue;
    ALint state = 0, looping = 0, buffer = 0;
    alGetSourcei(name, AL_SOURCE_STATE, &state);
    alGetSourcei(name, AL_LOOPING, &looping);
    if (state != AL_PLAYING || !looping) continue;
    ++playing;
    alGetSourcei(name, AL_BUFFER, &buffer);
    found.source = name;
    alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &found.bytes);
    alGetSourcei(name, AL_SAMPLE_OFFSET, &found.offset);
  }
  return playing == 1 ? found : Loop{};
}

// ToneWav lengths: one second of main loop, two of spell loop, 16-bit mono.
const ALint kMainBytes = 22050 * 2;
const ALint kSpellBytes = 22050 * 2 * 2;

TEST_F(PlayFixture, SpellPhasesSwitchTheMusicWithoutRestartingTheSpellLoop) {
  bool spell = false;
  for (unsigned seed = 1; seed <= 10 && !spell; ++seed) {
    srand(seed);
    StartRun();
    if (alcGetCurrentContext() == nullptr) GTEST_SKIP() << "no OpenAL output";
    ASSERT_EQ(PlayingLoop().bytes, kMainBytes) << "the main loop starts with play";
    for (int tick = 0; tick < 3100 && !spell; ++tick) {
      Ticks(1);
      spell = m_play.GetMireva().GetSpellState() == Mireva::kPhaseB;
    }
  }
  ASSERT_TRUE(spell) << "no spell within ten runs";

  const Loop first = PlayingLoop();
  EXPECT_EQ(first.bytes, kSpellBytes) << "the spell loop replaces the main loop";
  // Through the phase changes 4 -> 3 -> 4 the spell loop plays on.
  ALint lastOffset = first.offset;
  for (WORD phase : {Mireva::kPhaseA, Mireva::kPhaseB}) {
    // Heard for a while first, so a restart would show as a smaller offset.
    ASSERT_TRUE(testkit::WaitUntil([&] { return PlayingLoop().offset > lastOffset; }, 5.0))
        << "the spell loop does not play on";
    while (m_play.GetMireva().GetSpellState() != phase) Ticks(1);
    // Phase 4 slows the knives and Oruna's lane change; phase 3 does not.
    const bool slow = phase == Mireva::kPhaseB;
    EXPECT_EQ(m_play.GetKnives().GetSpeedMode(), slow ? 1 : 0);
    EXPECT_EQ(m_play.GetOruna().GetMode(), slow ? 1 : 0);
    EXPECT_EQ(m_play.GetStage().GetMode(), 1);
    EXPECT_EQ(m_play.GetStage().GetPhase(), slow ? 1 : 0);
    const Loop now = PlayingLoop();
    EXPECT_EQ(now.source, first.source);
    EXPECT_GT(now.offset, lastOffset) << "the spell loop was restarted";
    lastOffset = now.offset;
  }
  while (m_play.GetMireva().GetSpellState() != Mireva::kIdle) Ticks(1);
  EXPECT_EQ(PlayingLoop().bytes, kMainBytes) << "the main loop returns after the spell";
  EXPECT_EQ(m_play.GetStage().GetMode(), 0);
  EXPECT_EQ(m_play.GetKnives().GetSpeedMode(), 0);
  EXPECT_EQ(m_play.GetOruna().GetMode(), 0);
}

}  // namespace
