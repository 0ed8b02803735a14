// What really reaches the output: OpenAL Soft's wave back end writes the mix
// to a file in real time, and the tests look for each tone in windows of that
// capture. The capture starts a little after the device opens; each test
// takes that lag from the onset of the first sound it plays.
#include "OpenALManager.h"
#include "Sound.h"
#include "audio_files.h"
#include "wait_until.h"

#include <gtest/gtest.h>
#include <mmsystem.h>
#include <windows.h>

#include <fstream>

namespace {

using Music = qor::OpenALManager;
constexpr double kEffectHz = 440.0, kMusicHz = 660.0, kLaterHz = 880.0;
// How far the capture's start may lag behind (or the first sound's start
// run ahead of) the device's opening, in seconds.
constexpr double kMostLag = 0.5;

const std::string kCapture = testkit::TempPath("capture.wav");

// OpenAL Soft reads its settings once, on first use.
const bool kWaveBackEnd = [] {
  const std::string conf = testkit::TempPath("alsoft.conf");
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                      << "[wave]\nfile=" << kCapture << "\n";
  return setenv("ALSOFT_CONF", conf.c_str(), 1) == 0 && setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
}();

class SoundOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kWaveBackEnd);
    m_opened = timeGetTime();
    ASSERT_TRUE(SoundInit());
    MusicSetState(Music::kInitialised);
    MusicSetLoop(false);
    MusicSetVolume(1.0f);
  }
  // Seconds of capture since the device opened.
  double Now() const { return (timeGetTime() - m_opened) / 1000.0; }
  void SleepUntil(double seconds) const {
    while (Now() < seconds) Sleep(2);
  }
  // Stops everything and reads the capture; `firstSoundAt` (our clock) is
  // when the first sound was started, from which the capture's lag is taken.
  testkit::Capture Finish(double firstSoundAt) {
    MusicStop();
    SoundRelease();
    testkit::Capture capture = testkit::Capture::Read(kCapture);
    m_right = testkit::Capture::Read(kCapture, 1);
    EXPECT_EQ(44100, capture.rate);
    const double onset = capture.Onset(0.0);
    m_lag = onset - firstSoundAt;
    // On a loaded machine the back end's writer thread starts late, which
    // moves the whole capture earlier; every window below is taken relative
    // to the lag, so only a lag too large to be one start-up delay is wrong.
    EXPECT_GT(m_lag, -kMostLag);
    EXPECT_LT(m_lag, kMostLag);
    return capture;
  }
  double m_lag = 0.0;
  testkit::Capture m_right;  // the second output channel
  DWORD m_opened = 0;
};

TEST_F(SoundOutput, AnEffectAndAStreamedTrackSoundAtTheirTimes) {
  const std::string effect = testkit::TempPath("effect.wav");
  const std::string track = testkit::TempPath("track.ogg");
  testkit::WriteWav(effect, testkit::Tones({{kEffectHz, 0.4}}, 22050), 22050);
  testkit::WriteOgg(track, testkit::Tones({{kMusicHz, 1.5}}, 44100), 44100);
  ASSERT_TRUE(SoundLoad(1, effect.c_str()));
  ASSERT_TRUE(SoundBind(1, 1));
  ASSERT_TRUE(MusicLoad(track.c_str()));

  SleepUntil(0.3);
  const double effectAt = Now();
  SoundPlay(1);
  SleepUntil(1.0);
  const double musicAt = Now();
  MusicPlay();
  SleepUntil(3.2);
  testkit::Capture c = Finish(effectAt);
  ASSERT_GT(c.samples.size(), size_t(2.5 * c.rate));
  const double effect0 = effectAt + m_lag, music0 = musicAt + m_lag;

  // The effect: its tone, not the music's, for its 0.4 s.
  EXPECT_GT(c.Tone(kEffectHz, effect0 + 0.05, effect0 + 0.35), 0.1);
  EXPECT_LT(c.Tone(kMusicHz, effect0 + 0.05, effect0 + 0.35), 0.02);
  // Then silence until the track starts, when the clock says it did.
  EXPECT_LT(c.Level(effect0 + 0.45, music0 - 0.05), 0.01);
  EXPECT_NEAR(music0, c.Onset(effect0 + 0.45), 0.1);
  // The track, for its whole 1.5 s length, then nothing.
  EXPECT_GT(c.Tone(kMusicHz, music0 + 0.1, music0 + 1.4), 0.1);
  EXPECT_LT(c.Tone(kEffectHz, music0 + 0.1, music0 + 1.4), 0.02);
  EXPECT_LT(c.Level(music0 + 1.6, music0 + 2.1), 0.01);
}

TEST_F(SoundOutput, FadeOutLowersTheTrackToSilenceAndPlayResumesWhereItPaused) {
  // 1.5 s of one tone, then another: a resume that went back to the start
  // would play the first tone again for a second and more.
  const std::string track = testkit::TempPath("two_tones.ogg");
  testkit::WriteOgg(track, testkit::Tones({{kMusicHz, 1.5}, {kLaterHz, 3.0}}, 44100), 44100);
  ASSERT_TRUE(MusicLoad(track.c_str()));
  SleepUntil(0.2);
  const double playAt = Now();
  MusicPlay();
  SleepUntil(playAt + 0.6);
  double fadeAt = Now();
  MusicFadeOut(500.0);
  ASSERT_TRUE(testkit::WaitUntil([] { return MusicGetState() == Music::kPaused; }, 3.0));
  double pausedAt = Now();
  SleepUntil(pausedAt + 0.5);
  double resumeAt = Now();
  MusicPlay();
  SleepUntil(resumeAt + 1.6);
  testkit::Capture c = Finish(playAt);
  fadeAt += m_lag;
  pausedAt += m_lag;
  resumeAt += m_lag;

  const double full = c.Level(playAt + m_lag + 0.1, fadeAt);
  EXPECT_GT(full, 0.1);
  // Level falls step by step over the fade.
  const double early = c.Level(fadeAt + 0.05, fadeAt + 0.15);
  const double late = c.Level(fadeAt + 0.35, fadeAt + 0.45);
  EXPECT_LT(early, full);
  EXPECT_LT(late, early * 0.7);
  // Silent while paused.
  EXPECT_LT(c.Level(pausedAt + 0.05, resumeAt - 0.02), 0.005);
  // Resumed about 1.1 s into the file: the first tone for its remaining
  // ~0.4 s (fading in), then the second one.
  EXPECT_GT(c.Tone(kMusicHz, resumeAt + 0.1, resumeAt + 0.3), 0.02);
  EXPECT_GT(c.Tone(kLaterHz, resumeAt + 0.8, resumeAt + 1.5), 0.1);
  EXPECT_LT(c.Tone(kMusicHz, resumeAt + 0.8, resumeAt + 1.5), 0.02);
}

TEST_F(SoundOutput, MasterVolumeScalesThePlayingTrack) {
  const std::string track = testkit::TempPath("steady.ogg");
  testkit::WriteOgg(track, testkit::Tones({{kMusicHz, 3.0}}, 44100), 44100);
  ASSERT_TRUE(MusicLoad(track.c_str()));
  const double startAt = Now();
  MusicPlay();
  SleepUntil(startAt + 0.8);
  const double quietAt = Now();
  MusicSetVolume(0.25f);
  SleepUntil(quietAt + 0.8);
  const double loudAt = Now();
  MusicSetVolume(1.5f);  // clamped to full
  SleepUntil(loudAt + 0.8);
  testkit::Capture c = Finish(startAt);
  const double full = c.Tone(kMusicHz, startAt + m_lag + 0.1, quietAt + m_lag - 0.05);
  const double quiet = c.Tone(kMusicHz, quietAt + m_lag + 0.1, loudAt + m_lag - 0.05);
  const double again = c.Tone(kMusicHz, loudAt + m_lag + 0.1, loudAt + m_lag + 0.7);
  ASSERT_GT(full, 0.1);
  EXPECT_NEAR(0.25, quiet / full, 0.05);
  EXPECT_NEAR(1.0, again / full, 0.1);
}

TEST_F(SoundOutput, ALoopedEffectKeepsPlayingPastItsLength) {
  const std::string effect = testkit::TempPath("short_loop.wav");
  testkit::WriteWav(effect, testkit::Tones({{kEffectHz, 0.25}}, 22050), 22050);
  ASSERT_TRUE(SoundLoad(9, effect.c_str()));
  ASSERT_TRUE(SoundBind(9, 9));
  SoundSetLoop(9, true);
  SoundSetVolume(9, 0.7f);
  SleepUntil(0.2);
  const double playAt = Now();
  SoundPlay(9);
  SleepUntil(playAt + 1.5);
  const double stopAt = Now();
  SoundStop(9);
  SleepUntil(stopAt + 0.5);
  testkit::Capture c = Finish(playAt);
  for (double at = playAt + 0.05; at < stopAt - 0.15; at += 0.1)
    EXPECT_GT(c.Tone(kEffectHz, at + m_lag, at + m_lag + 0.1), 0.05) << "at " << at - playAt << " s";
  EXPECT_LT(c.Level(stopAt + m_lag + 0.1, stopAt + m_lag + 0.4), 0.005);
}

TEST_F(SoundOutput, SurroundTracksReachTheirSpeakers) {
  // 5.1 in the decoder's order: a tone only in the centre, another only in
  // the rear right. Centre plays on both sides, rear right on the right.
  const std::string track = testkit::TempPath("surround.ogg");
  const std::vector<float> none(size_t(2.0 * 44100), 0.0f);
  const std::vector<float> centre = testkit::Tones({{kMusicHz, 2.0}}, 44100);
  const std::vector<float> rearRight = testkit::Tones({{kLaterHz, 2.0}}, 44100);
  testkit::WriteOggChannels(track, {none, centre, none, none, rearRight, none}, 44100);
  ASSERT_TRUE(MusicLoad(track.c_str()));
  SleepUntil(0.2);
  const double playAt = Now();
  MusicPlay();
  SleepUntil(playAt + 1.6);
  testkit::Capture left = Finish(playAt);
  const double a = playAt + m_lag + 0.2, z = playAt + m_lag + 1.4;
  const double centreLeft = left.Tone(kMusicHz, a, z), centreRight = m_right.Tone(kMusicHz, a, z);
  const double rearLeft = left.Tone(kLaterHz, a, z), rearRightLevel = m_right.Tone(kLaterHz, a, z);
  EXPECT_GT(centreLeft, 0.05);
  EXPECT_NEAR(1.0, centreLeft / centreRight, 0.1);
  EXPECT_GT(rearRightLevel, 0.05);
  EXPECT_GT(rearRightLevel, 2.0 * rearLeft);
}

}  // namespace
