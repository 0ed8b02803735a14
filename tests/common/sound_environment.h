// The audio manager for the whole test program, started and released once
// as the game does. Tests that run the scene manager's own Init and Release
// do not include this.
#pragma once
#include <gtest/gtest.h>

#include "Sound.h"

namespace testkit {

class SoundEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { SoundInit(); }
  void TearDown() override { SoundRelease(); }
};
inline ::testing::Environment* const kSoundEnvironment = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);

}  // namespace testkit
