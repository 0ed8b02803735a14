// The music commands on OpenAL Soft's null device: play, pause by fading
// out, resume, stop, the end of a track, looping, and closes that meet the
// end of a track.
#include "OpenALManager.h"
#include "Sound.h"
#include "audio_files.h"
#include "wait_until.h"

#include <gtest/gtest.h>
#include <mmsystem.h>
#include <windows.h>

#include <functional>

namespace {

const bool kNullDevice = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

using Music = qor::OpenALManager;

using testkit::WaitUntil;

class MusicState : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testkit::WriteOgg(testkit::TempPath("long.ogg"), testkit::Tones({{440, 6.0}}, 22050), 22050);
    testkit::WriteOgg(testkit::TempPath("short.ogg"), testkit::Tones({{660, 0.4}}, 22050), 22050, 1);
    testkit::WriteWav(testkit::TempPath("effect.wav"), testkit::Tones({{440, 0.2}}, 22050), 22050);
  }
  void SetUp() override {
    ASSERT_TRUE(kNullDevice);
    ASSERT_TRUE(SoundInit());
    MusicSetState(Music::kInitialised);
    MusicSetLoop(false);
    MusicSetVolume(1.0f);
  }
  void TearDown() override {
    MusicStop();
    SoundRelease();
  }
  std::string m_longTrack = testkit::TempPath("long.ogg");
  std::string m_shortTrack = testkit::TempPath("short.ogg");
};

TEST_F(MusicState, LoadRemembersAReadablePathOnly) {
  EXPECT_FALSE(MusicLoad(testkit::TempPath("missing.ogg").c_str()));
  EXPECT_FALSE(MusicLoad(nullptr));
  std::string tooLong = testkit::TempPath(std::string(140, 'x'));
  EXPECT_FALSE(MusicLoad(tooLong.c_str()));
  ASSERT_TRUE(MusicLoad(m_longTrack.c_str()));
  EXPECT_EQ(Music::kInitialised, MusicGetState());  // nothing is opened before MusicPlay
  // A failed load keeps the earlier path: it still plays.
  EXPECT_FALSE(MusicLoad(testkit::TempPath("missing.ogg").c_str()));
  const double before = double(timeGetTime());
  MusicPlay();
  EXPECT_EQ(Music::kPlaying, MusicGetState());
  EXPECT_NEAR(before, MusicGetStartTime(), 50.0);
  EXPECT_EQ(0.0, MusicGetOffset());
}

TEST_F(MusicState, VolumeIsClampedToOneAndZero) {
  MusicSetVolume(1.5f);
  EXPECT_EQ(1.0f, MusicGetVolume());
  MusicSetVolume(-1.0f);
  EXPECT_EQ(0.0f, MusicGetVolume());
  MusicSetVolume(0.35f);
  EXPECT_EQ(0.35f, MusicGetVolume());
}

TEST_F(MusicState, FadeOutPausesAtThePlayPositionAndPlayResumes) {
  ASSERT_TRUE(MusicLoad(m_longTrack.c_str()));
  const DWORD playAt = timeGetTime();
  MusicPlay();
  const DWORD playedAt = timeGetTime();
  Sleep(300);
  const DWORD fadeStart = timeGetTime();
  MusicFadeOut(500.0);
  EXPECT_EQ(Music::kPlaying, MusicGetState());
  ASSERT_TRUE(WaitUntil([] { return MusicGetState() == Music::kPaused; }, 3));
  const DWORD pausedAt = timeGetTime();
  EXPECT_GE(pausedAt - fadeStart, 490u);  // 50 steps about 10 ms apart
  // The position when the fade ended, in milliseconds from the file's start:
  // the fade ended no earlier than its 50 steps after fadeStart and no later
  // than this thread saw the pause, and the track started during MusicPlay.
  // (Polling for the pause may lag on a loaded machine, so the bounds come
  // from what was observed rather than from a fixed tolerance.)
  const double offset = MusicGetOffset();
  EXPECT_GE(offset, double(fadeStart + 490 - playedAt));
  EXPECT_LE(offset, double(pausedAt - playAt) + 2.0);

  // MusicPlay while paused reopens the file at that position.
  MusicPlay();
  EXPECT_EQ(Music::kPlaying, MusicGetState());
  EXPECT_EQ(offset, MusicGetOffset());

  // Stopping after a pause forgets the position but keeps the state.
  MusicFadeOut(0.0);
  ASSERT_TRUE(WaitUntil([] { return MusicGetState() == Music::kPaused; }, 1));
  MusicStop();
  EXPECT_EQ(Music::kPaused, MusicGetState());
  EXPECT_EQ(0.0, MusicGetOffset());
  MusicPlay();
  EXPECT_EQ(0.0, MusicGetOffset());
}

TEST_F(MusicState, FadeOutDuringAFadeTakesBackItsSteps) {
  ASSERT_TRUE(MusicLoad(m_longTrack.c_str()));
  MusicPlay();
  MusicFade(1.0f, 0.0f, 2000.0);  // 200 steps
  Sleep(200);
  const DWORD start = timeGetTime();
  MusicFadeOut(5000.0);  // would be 500 steps on its own
  ASSERT_TRUE(WaitUntil([] { return MusicGetState() == Music::kPaused; }, 4));
  EXPECT_LT(timeGetTime() - start, 1500u);
}

TEST_F(MusicState, ATrackThatEndsIsClosedOrPlayedAgainWhenLooping) {
  ASSERT_TRUE(MusicLoad(m_shortTrack.c_str()));
  MusicPlay();
  ASSERT_TRUE(WaitUntil([] { return MusicGetState() == Music::kTrackClosed; }, 3));

  MusicSetLoop(true);
  MusicPlay();
  const double firstStart = MusicGetStartTime();
  ASSERT_TRUE(WaitUntil([&] { return MusicGetStartTime() > firstStart; }, 3));
  EXPECT_EQ(Music::kPlaying, MusicGetState());
  EXPECT_GE(MusicGetStartTime() - firstStart, 380.0);
}

TEST_F(MusicState, AFileThatDoesNotDecodeEndsAtOnce) {
  ASSERT_TRUE(MusicLoad(testkit::TempPath("effect.wav").c_str()));
  MusicPlay();
  EXPECT_TRUE(WaitUntil([] { return MusicGetState() == Music::kTrackClosed; }, 0.5));
  // Looping it must not keep its thread from ever seeing a close.
  MusicSetLoop(true);
  MusicPlay();
  Sleep(100);
  MusicStop();
}

TEST_F(MusicState, ClosesThatMeetTheEndOfATrackNeverHang) {
  ASSERT_TRUE(MusicLoad(m_shortTrack.c_str()));
  // Stop, replace or pause right around the moment the track ends and its
  // thread reports that to the manager.
  for (int round = 0; round < 24; ++round) {
    MusicPlay();
    Sleep(380 + (round % 8) * 10);
    switch (round % 3) {
      case 0:
        MusicStop();
        break;
      case 1:
        MusicPlay();
        break;
      case 2:
        MusicFadeOut(0.0);
        break;
    }
  }
  MusicStop();
  EXPECT_NE(Music::kPlaying, MusicGetState());
}

TEST_F(MusicState, SetLoopWhilePlayingRewindsTheTrackInPlace) {
  ASSERT_TRUE(MusicLoad(m_shortTrack.c_str()));
  MusicPlay();
  MusicSetLoop(true);
  const double start = MusicGetStartTime();
  Sleep(1200);
  EXPECT_EQ(Music::kPlaying, MusicGetState());
  EXPECT_EQ(start, MusicGetStartTime());  // same track, no restart
}

}  // namespace
