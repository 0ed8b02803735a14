// With no usable output device the game runs silently: SoundInit fails and
// every sound and music call returns at once or does nothing.
#include "OpenALManager.h"
#include "Sound.h"
#include "audio_files.h"

#include <gtest/gtest.h>
#include <mmsystem.h>
#include <windows.h>

namespace {

// A back-end list naming nothing OpenAL Soft has: it finds no device.
const bool kNoDevice = setenv("ALSOFT_DRIVERS", "no-such-backend", 1) == 0;

TEST(NoDevice, EveryCallDoesNothing) {
  ASSERT_TRUE(kNoDevice);
  EXPECT_EQ(1.0f, MusicGetVolume());  // before SoundInit
  EXPECT_FALSE(SoundInit());
  EXPECT_EQ(qor::OpenALManager::kInitialised, MusicGetState());

  const std::string wav = testkit::TempPath("effect.wav");
  const std::string ogg = testkit::TempPath("music.ogg");
  testkit::WriteWav(wav, testkit::Tones({{440, 0.1}}, 22050), 22050);
  testkit::WriteOgg(ogg, testkit::Tones({{440, 0.5}}, 22050), 22050);

  const DWORD start = timeGetTime();
  EXPECT_FALSE(SoundLoad(1, wav.c_str()));
  EXPECT_FALSE(SoundBind(1, 1));
  EXPECT_FALSE(SoundUnload(1));
  SoundPlay(1);
  SoundStop(1);
  SoundSetLoop(1, true);
  SoundSetVolume(1, 0.7f);

  MusicLoad(ogg.c_str());
  MusicSetLoop(true);
  MusicSetVolume(0.5f);
  MusicPlay();
  EXPECT_NE(qor::OpenALManager::kPlaying, MusicGetState());  // nothing plays
  MusicFade(0.0f, 1.0f, 500.0);
  MusicFadeOut(500.0);
  MusicStop();
  EXPECT_EQ(0.5f, MusicGetVolume());
  SoundRelease();
  EXPECT_LT(timeGetTime() - start, 1000u);  // nothing waited for audio
}

}  // namespace
