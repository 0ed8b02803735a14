// The best-time file on disk in a temporary working folder: defaults, the
// round trip, the scrambling, short and long files, and the replace-by-
// rename write.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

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

TEST(BestTimeFile, WithoutTheDataFolderNothingIsWritten) {
  WorkingFolder folder(false);
  EXPECT_FALSE(besttime::Write("00:00:01'000", 1000));
  EXPECT_FALSE(std::filesystem::exists("DAT"));
}

}  // namespace
