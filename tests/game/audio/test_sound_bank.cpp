// Sound effects by id on OpenAL Soft's null device: loading, binding, the
// source limit, unloading and reloading.
#include "Sound.h"
#include "audio_files.h"

#include <gtest/gtest.h>

namespace {

const bool kNullDevice = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

class SoundBank : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDevice);
    testkit::WriteWav(m_beep, testkit::Tones({{440, 0.2}}, 22050), 22050);
    testkit::WriteWav(m_boop, testkit::Tones({{660, 0.1}}, 11025), 11025);
    FILE* f = std::fopen(m_junk.c_str(), "wb");
    std::fputs("not a wave file at all", f);
    std::fclose(f);
    ASSERT_TRUE(SoundInit());
  }
  void TearDown() override { SoundRelease(); }

  std::string m_beep = testkit::TempPath("beep.wav");
  std::string m_boop = testkit::TempPath("boop.wav");
  std::string m_junk = testkit::TempPath("junk.wav");
};

TEST_F(SoundBank, LoadBindAndPlayById) {
  EXPECT_TRUE(SoundLoad(1, m_beep.c_str()));
  EXPECT_TRUE(SoundBind(1, 1));
  SoundSetVolume(1, 0.7f);
  SoundSetLoop(1, true);
  SoundPlay(1);
  SoundStop(1);
  // A buffer never loaded, and calls on ids without a source.
  EXPECT_FALSE(SoundBind(2, 7));
  SoundPlay(42);
  SoundStop(42);
  SoundSetLoop(42, true);
  SoundSetVolume(42, 0.5f);
  EXPECT_FALSE(SoundUnload(42));
}

TEST_F(SoundBank, AtMostThirtySources) {
  ASSERT_TRUE(SoundLoad(1, m_beep.c_str()));
  for (unsigned int id = 1; id <= 30; ++id) EXPECT_TRUE(SoundBind(id, 1)) << id;
  EXPECT_FALSE(SoundBind(31, 1));
  // An existing source can still be bound again.
  EXPECT_TRUE(SoundBind(30, 1));
}

TEST_F(SoundBank, UnloadNeedsASourceOfTheSameId) {
  ASSERT_TRUE(SoundLoad(3, m_beep.c_str()));
  EXPECT_FALSE(SoundUnload(3));  // buffer but no source: kept
  EXPECT_TRUE(SoundBind(3, 3));
  EXPECT_TRUE(SoundUnload(3));
  EXPECT_FALSE(SoundBind(3, 3));  // the buffer is gone, the source stays
  ASSERT_TRUE(SoundLoad(3, m_boop.c_str()));
  EXPECT_TRUE(SoundBind(3, 3));

  // A source without a buffer unloads fine and changes nothing else.
  EXPECT_FALSE(SoundBind(4, 99));
  EXPECT_TRUE(SoundUnload(4));
  EXPECT_TRUE(SoundUnload(4));
}

TEST_F(SoundBank, ReloadingABoundIdReattachesItsSources) {
  ASSERT_TRUE(SoundLoad(5, m_beep.c_str()));
  ASSERT_TRUE(SoundBind(5, 5));
  ASSERT_TRUE(SoundBind(6, 5));
  SoundPlay(5);
  SoundPlay(6);
  EXPECT_TRUE(SoundLoad(5, m_boop.c_str()));
  SoundPlay(6);
  EXPECT_TRUE(SoundUnload(5));  // detaches both sources
}

TEST_F(SoundBank, AFailedLoadLeavesTheIdUnusableUntilALoadSucceeds) {
  ASSERT_TRUE(SoundLoad(7, m_beep.c_str()));
  EXPECT_FALSE(SoundLoad(7, m_junk.c_str()));
  EXPECT_FALSE(SoundLoad(8, testkit::TempPath("missing.wav").c_str()));
  // Another id loaded now must not be disturbed by the failed one.
  ASSERT_TRUE(SoundLoad(9, m_boop.c_str()));
  EXPECT_FALSE(SoundBind(7, 7));
  EXPECT_FALSE(SoundUnload(7));  // has a source now, but its buffer is the deleted one
  EXPECT_TRUE(SoundBind(9, 9));
  ASSERT_TRUE(SoundLoad(7, m_beep.c_str()));
  EXPECT_TRUE(SoundBind(7, 7));
  EXPECT_TRUE(SoundUnload(7));
  EXPECT_TRUE(SoundBind(9, 9));

  // A failed reload of a bound id ends with its sources detached.
  ASSERT_TRUE(SoundBind(10, 9));
  EXPECT_FALSE(SoundLoad(9, m_junk.c_str()));
}

}  // namespace
