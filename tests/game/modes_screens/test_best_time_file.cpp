// The best-time file on disk in a temporary working folder: defaults, the
// round trip, the scrambling, short and long files, the replace-by-rename
// write, what reaches the disk when, what stands at the temporary path, and
// saves that cannot happen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The test links with --wrap=fsync: every flush to the disk is recorded with
// what it flushed and what the best-time file held at that moment.
struct DiskSync {
  std::string what;
  std::vector<unsigned char> bestFile;
};
static std::vector<DiskSync> syncs;
extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
  char link[64], target[PATH_MAX] = {};
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  DiskSync sync{n > 0 ? std::filesystem::path(std::string(target, size_t(n))).filename().string() : "?", {}};
  if (FILE* f = std::fopen("./DAT/ADV.PAK", "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) sync.bestFile.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
  }
  syncs.push_back(sync);
  return __real_fsync(fd);
}

#include "BestTimeFile.h"
#include "screens_fixture.h"

namespace {

using screenstest::ReadBytes;
using screenstest::WorkingFolder;
using screenstest::WriteBytes;

std::vector<unsigned char> ScrambledText(const char* text, size_t n) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(text[i]) ^ besttime::kKey);
  return out;
}

TEST(BestTimeFile, NoFileGivesTheZeroTime) {
  WorkingFolder folder;
  char text[13] = "xxxxxxxxxxxx";
  uint32_t packed = 77;
  EXPECT_FALSE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:00:00'000");
  EXPECT_EQ(packed, 0u);
  char title[13] = "xxxxxxxxxxxx";
  EXPECT_FALSE(besttime::ReadText(title));
  EXPECT_STREQ(title, "00:00:00'000");
}

TEST(BestTimeFile, WriteThenReadGivesTheTimeBack) {
  WorkingFolder folder;
  ASSERT_TRUE(besttime::Write("00:03:07'045", 307045));
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:03:07'045");
  EXPECT_EQ(packed, 307045u);
  char title[13] = {};
  ASSERT_TRUE(besttime::ReadText(title));
  EXPECT_STREQ(title, "00:03:07'045");
  EXPECT_EQ(ReadBytes(besttime::kPath).size(), 16u);
  EXPECT_FALSE(std::filesystem::exists(besttime::kTemporaryPath));
}

// Every text byte is scrambled; of the packed time only its low byte, the
// byte at offset 12.
TEST(BestTimeFile, LayoutScramblesTheTextAndTheLowByteOnly) {
  WorkingFolder folder;
  const uint32_t packed = 0x01020304;
  ASSERT_TRUE(besttime::Write("12:34:56'789", packed));
  std::vector<unsigned char> bytes = ReadBytes(besttime::kPath);
  ASSERT_EQ(bytes.size(), 16u);
  std::vector<unsigned char> expected = ScrambledText("12:34:56'789", 12);
  for (unsigned char b : {0x04 ^ besttime::kKey, 0x03, 0x02, 0x01}) expected.push_back(b);
  EXPECT_EQ(bytes, expected);

  char text[13] = "12:34:56'789";
  uint32_t value = packed;
  besttime::Scramble(text, &value);
  besttime::Scramble(text, &value);
  EXPECT_STREQ(text, "12:34:56'789");
  EXPECT_EQ(value, packed);
}

// A file of the 12 text bytes alone: the title shows the text; the result
// screen takes the key itself as the stored packed time.
TEST(BestTimeFile, TwelveByteFileKeepsItsTextAndReadsTheKeyAsPackedTime) {
  WorkingFolder folder;
  WriteBytes(besttime::kPath, ScrambledText("00:01:02'003", 12));
  char title[13] = {};
  ASSERT_TRUE(besttime::ReadText(title));
  EXPECT_STREQ(title, "00:01:02'003");
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:01:02'003");
  EXPECT_EQ(packed, uint32_t(besttime::kKey));
}

// A file cut inside the packed time: the bytes that are there count, the
// missing high bytes read as zero before the descrambling.
TEST(BestTimeFile, FileCutInsideThePackedTimeKeepsItsLowBytes) {
  WorkingFolder folder;
  std::vector<unsigned char> bytes = ScrambledText("00:00:04'660", 12);
  bytes.push_back(0x34 ^ besttime::kKey);
  bytes.push_back(0x12);
  WriteBytes(besttime::kPath, bytes);
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:00:04'660");
  EXPECT_EQ(packed, 0x1234u);
}

// Positions a short file does not supply keep what the field held, and are
// descrambled with the rest.
TEST(BestTimeFile, ShortFileLeavesTheMissingPositions) {
  WorkingFolder folder;
  WriteBytes(besttime::kPath, ScrambledText("00:01", 5));
  char text[13] = "AAAAAAAAAAAA";
  ASSERT_TRUE(besttime::ReadText(text));
  EXPECT_EQ(std::string(text, 5), "00:01");
  for (int i = 5; i < 12; ++i) EXPECT_EQ(static_cast<unsigned char>(text[i]), 'A' ^ besttime::kKey) << i;
  EXPECT_EQ(text[12], '\0');
}

TEST(BestTimeFile, BytesAfterTheSixteenthAreIgnoredAndDroppedByTheNextWrite) {
  WorkingFolder folder;
  ASSERT_TRUE(besttime::Write("00:00:09'999", 9999));
  std::vector<unsigned char> bytes = ReadBytes(besttime::kPath);
  bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
  WriteBytes(besttime::kPath, bytes);
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:00:09'999");
  EXPECT_EQ(packed, 9999u);
  ASSERT_TRUE(besttime::Write(text, packed));
  EXPECT_EQ(ReadBytes(besttime::kPath).size(), 16u);
}

// The new content goes to a temporary file first; until it is renamed over
// the best-time file, the old best stays readable and whole.
TEST(BestTimeFile, WriteInterruptedBeforeTheRenameKeepsTheOldFile) {
  WorkingFolder folder;
  ASSERT_TRUE(besttime::Write("00:02:00'000", 200000));
  const std::vector<unsigned char> before = ReadBytes(besttime::kPath);
  ASSERT_TRUE(besttime::WriteTemporary("00:05:00'000", 500000));
  EXPECT_EQ(ReadBytes(besttime::kPath), before);
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:02:00'000");
  EXPECT_EQ(packed, 200000u);

  // The next full write replaces both the stale temporary and the file.
  ASSERT_TRUE(besttime::Write("00:06:00'000", 600000));
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_STREQ(text, "00:06:00'000");
  EXPECT_FALSE(std::filesystem::exists(besttime::kTemporaryPath));
}

// The new record is on the disk before it replaces the old one, and the
// replacement is on the disk before the write reports success.
TEST(BestTimeFile, TemporaryFileReachesTheDiskBeforeTheRenameAndTheFolderAfter) {
  WorkingFolder folder;
  ASSERT_TRUE(besttime::Write("00:01:00'000", 100000));
  const std::vector<unsigned char> before = ReadBytes(besttime::kPath);
  syncs.clear();
  ASSERT_TRUE(besttime::Write("00:02:00'000", 200000));
  const std::vector<unsigned char> after = ReadBytes(besttime::kPath);
  ASSERT_EQ(syncs.size(), 2u);
  EXPECT_EQ(syncs[0].what, "ADV.PAK.new");
  EXPECT_EQ(syncs[0].bestFile, before) << "the temporary file is flushed before the rename";
  EXPECT_EQ(syncs[1].what, "DAT");
  EXPECT_EQ(syncs[1].bestFile, after) << "the folder is flushed after the rename";
}

TEST(BestTimeFile, FailedRenameRemovesTheTemporaryFile) {
  WorkingFolder folder;
  std::filesystem::create_directories("DAT/ADV.PAK/inside");  // nothing can be renamed over it
  ASSERT_TRUE(besttime::WriteTemporary("00:00:05'000", 5000));
  EXPECT_FALSE(besttime::ReplaceWithTemporary());
  EXPECT_FALSE(std::filesystem::exists(besttime::kTemporaryPath));
  EXPECT_TRUE(std::filesystem::is_directory(besttime::kPath));
}

struct FailedSave {
  const char* name;
  std::function<void()> prepare;
  const char* reason;
};

// Nothing is written, the old file (if any) stays as it was, and one line
// on stderr names the file and the reason.
TEST(BestTimeFile, SaveThatCannotHappenWritesNothingAndSaysWhy) {
  const FailedSave cases[] = {
      {"read-only file",
       [] {
         besttime::Write("00:04:00'000", 400000);
         chmod(besttime::kPath, 0444);
       },
       "the file cannot be opened for writing (access denied)"},
      {"no data folder", [] { std::filesystem::remove("DAT"); },
       "./DAT/ADV.PAK.new cannot be created (path not found)"},
      {"a folder in the file's place", [] { std::filesystem::create_directory(besttime::kPath); },
       "the file cannot be opened for writing (access denied)"},
  };
  for (const FailedSave& c : cases) {
    SCOPED_TRACE(c.name);
    WorkingFolder folder;
    c.prepare();
    const bool existed = std::filesystem::is_regular_file(besttime::kPath);
    const std::vector<unsigned char> before = ReadBytes(besttime::kPath);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(besttime::Write("00:09:00'000", 900000));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("The best time could not be saved to ./DAT/ADV.PAK: ") + c.reason + ".\n");
    EXPECT_EQ(std::filesystem::is_regular_file(besttime::kPath), existed);
    EXPECT_EQ(ReadBytes(besttime::kPath), before);
    EXPECT_FALSE(std::filesystem::exists(besttime::kTemporaryPath));
  }
}

struct PlantedTemporary {
  const char* name;
  // Puts something at the temporary path; `outside` is a folder beside the
  // game's, holding notes.txt and an empty folder/.
  std::function<void(const std::string& outside)> plant;
  const char* reason;  // null: the record is saved
};

// Whatever stands at the temporary path is never written through: the
// record goes to a new file of the game's own, or, where nothing can take
// that place, is not saved and one line says why. Nothing outside changes.
TEST(BestTimeFile, WhatStandsAtTheTemporaryPathIsNeverWrittenThrough) {
  const PlantedTemporary cases[] = {
      {"a link to a file outside",
       [](const std::string& outside) {
         std::filesystem::create_symlink(outside + "/notes.txt", besttime::kTemporaryPath);
       },
       nullptr},
      {"a dangling link",
       [](const std::string& outside) {
         std::filesystem::create_symlink(outside + "/new.txt", besttime::kTemporaryPath);
       },
       nullptr},
      {"a link to a folder",
       [](const std::string& outside) {
         std::filesystem::create_directory_symlink(outside + "/folder", besttime::kTemporaryPath);
       },
       nullptr},
      {"a regular file",
       [](const std::string&) {
         WriteBytes(besttime::kTemporaryPath, {'o', 'l', 'd'});
       },
       nullptr},
      {"a read-only file",
       [](const std::string&) {
         WriteBytes(besttime::kTemporaryPath, {'o', 'l', 'd'});
         chmod(besttime::kTemporaryPath, 0444);
       },
       nullptr},
      {"a folder with a file in it",
       [](const std::string&) {
         std::filesystem::create_directories(std::string(besttime::kTemporaryPath) + "/inside");
       },
       "./DAT/ADV.PAK.new cannot be created (something that cannot be removed is in the way)"},
  };
  for (const PlantedTemporary& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir outside("veltramos-outside");
    ASSERT_TRUE(outside.write("notes.txt", std::string("the player's notes")));
    std::filesystem::create_directory(outside.file("folder"));
    WorkingFolder folder;
    ASSERT_TRUE(besttime::Write("00:01:00'000", 100000));
    const std::vector<unsigned char> before = ReadBytes(besttime::kPath);
    c.plant(outside.path());

    testing::internal::CaptureStderr();
    const bool saved = besttime::Write("00:02:00'000", 200000);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(outside.read("notes.txt"), "the player's notes");
    EXPECT_FALSE(std::filesystem::exists(outside.file("new.txt")));
    EXPECT_TRUE(std::filesystem::is_empty(outside.file("folder")));
    EXPECT_FALSE(std::filesystem::is_symlink(besttime::kPath));
    EXPECT_TRUE(std::filesystem::is_regular_file(besttime::kPath));
    if (!c.reason) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(said, "");
      char text[13] = {};
      uint32_t packed = 0;
      EXPECT_TRUE(besttime::Read(text, &packed));
      EXPECT_STREQ(text, "00:02:00'000");
      EXPECT_EQ(packed, 200000u);
      EXPECT_EQ(std::filesystem::symlink_status(besttime::kTemporaryPath).type(),
                std::filesystem::file_type::not_found);
    } else {
      EXPECT_FALSE(saved);
      EXPECT_EQ(said, std::string("The best time could not be saved to ./DAT/ADV.PAK: ") + c.reason + ".\n");
      EXPECT_EQ(ReadBytes(besttime::kPath), before);
      EXPECT_TRUE(std::filesystem::is_directory(std::string(besttime::kTemporaryPath) + "/inside"));
    }
  }
}

TEST(BestTimeFile, SuccessfulSaveSaysNothing) {
  WorkingFolder folder;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(besttime::Write("00:00:01'000", 1000));
  EXPECT_TRUE(besttime::Write("00:00:02'000", 2000));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
