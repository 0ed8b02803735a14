// Shared pieces of the title and result screen tests: a temporary working
// folder with "./DAT/" and the tick loop as the scene manager runs it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BestTimeFile.h"
#include "RankMode.h"
#include "Sound.h"
#include "TitleMode.h"
#include "temp_dir.h"
#include "test_clock.h"

namespace screenstest {

using testkit::kTick;

// Makes a fresh folder the current directory for one test, with "DAT/"
// unless asked not to, and removes it afterwards.
class WorkingFolder : public testkit::TempWorkingDir {
 public:
  explicit WorkingFolder(bool withData = true) : TempWorkingDir("veltramos-screens") {
    if (withData) std::filesystem::create_directory("DAT");
  }
};

inline std::vector<unsigned char> ReadBytes(const char* path) {
  std::vector<unsigned char> bytes;
  FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

inline void WriteBytes(const char* path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline void TitleTicks(TitleMode& title, int n) {
  for (int i = 0; i < n; ++i) title.Update(nullptr, kTick);
}
inline void RankTicks(RankMode& rank, int n) {
  for (int i = 0; i < n; ++i) rank.Update(nullptr, kTick);
}

// Enters the result screen with a run, as the scene manager hands it over.
inline void EnterResult(RankMode& rank, uint32_t h, uint32_t m, uint32_t s, uint32_t ms) {
  rank.Reset();
  rank.milliseconds = ms;
  rank.seconds = s;
  rank.minutes = m;
  rank.hours = h;
  rank.spellsCast = 2;
  rank.bombsUsed = 5;
}

// From entry to the complete panel: 1 + 101 (fade in) + 51 (hold) + 51
// (panel) ticks.
inline void RunToCompletePanel(RankMode& rank) { RankTicks(rank, 1 + 101 + 51 + 51); }

}  // namespace screenstest
