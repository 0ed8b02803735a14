// The archive list the game rebuilds DAT.PAK from, and a second run of the
// generator giving the very same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "DataFiles.h"

namespace fs = std::filesystem;

TEST(FileList, NamesEveryArchivedFileOnTerminatedLfLines) {
  std::vector<uint8_t> b = ReadAll(GamePath("DAT/FILES.txt"));
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b.back(), '\n');  // an unterminated last line would not be archived
  std::vector<std::string> names;
  std::string current;
  for (uint8_t c : b) {
    ASSERT_NE(c, '\r');
    if (c == '\n')
      names.push_back(current), current.clear();
    else
      current += char(c);
  }
  EXPECT_EQ(names.size(), 70u + 18u + 1u);
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  for (const auto& n : names) {
    EXPECT_FALSE(n.empty());
    EXPECT_LE(n.size(), 15u) << n;
    EXPECT_TRUE(fs::is_regular_file(GamePath("DAT/" + n))) << n;
  }
  for (const char* needed : {"script.lsf", "white.jpg", "tokei_bg2.bmp", "rankSeal_7J.tga", "rankTxt_7.tga"})
    EXPECT_TRUE(unique.count(needed)) << needed;
  EXPECT_FALSE(unique.count("rankTxt_7J.tga"));
}

TEST(Generator, TwoRunsWriteTheSameBytes) {
  const fs::path out = fs::temp_directory_path() / ("veltramos_assets_" + std::to_string(::getpid()));
  fs::remove_all(out);
  // the graphics libraries keep their caches to the end: no leak report for them
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + ASSET_GENERATOR + "\" \"" +
                              ASSET_SOURCES + "\" \"" + (out / "game").string() + "\" \"" + (out / "work").string() +
                              "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  size_t compared = 0;
  for (const char* folder : {"DAT", "SND", "RES"})
    for (const auto& entry : fs::directory_iterator(out / "game" / folder)) {
      const std::string rel = std::string(folder) + "/" + entry.path().filename().string();
      EXPECT_EQ(ReadAll(entry.path().string()), ReadAll(GamePath(rel))) << rel;
      ++compared;
    }
  EXPECT_EQ(compared, 90u + 12u + 2u);
  fs::remove_all(out);
}
