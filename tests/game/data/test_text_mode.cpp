// Text mode as on Windows: a file opened with "r" reads CR LF as LF, so a
// list or a text file saved with Windows line ends reads like one saved
// with plain line feeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "File.h"
#include "FilePAK.h"
#include "temp_dir.h"

namespace {

using testkit::TempDir;

// Stops only when fread returns zero, so a block that comes back short does not end the reading
// early.
std::string ReadAllByBlock(FILE* f) {
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return out;
}

std::string ReadAllByByte(FILE* f) {
  std::string out;
  // An int is needed here: in a char, the byte 0xFF could not be told from EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) out += char(c);
  return out;
}

// The bytes are what lies on disk, the text is what a text-mode read must return. Cases with a NUL
// need an explicit length, since a literal would end there.
struct TextCase {
  const char* name;
  std::string bytes;
  std::string text;
};

TEST(TextMode, ReadingTurnsCarriageReturnLineFeedIntoLineFeedOnly) {
  // Only the CR directly before an LF goes, and the result is not scanned again: "a\r\r\nb"
  // becomes "a\r\nb", not "a\nb".
  const TextCase cases[] = {
      {"windows line ends", "a\r\nbc\r\n", "a\nbc\n"},
      {"plain line feeds", "a\nbc\n", "a\nbc\n"},
      {"lone carriage return", "a\rb\n", "a\rb\n"},
      {"carriage return at the end", "ab\r", "ab\r"},
      {"two carriage returns", "a\r\r\nb", "a\r\nb"},
      {"empty lines", "\r\n\r\n", "\n\n"},
      {"empty file", "", ""},
      {"nul bytes stay", std::string("a\0\r\nb", 5), std::string("a\0\nb", 4)},
  };
  TempDir t;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    t.write("f.txt", c.bytes);
    // Both block and single-byte reads are tried, each on a newly opened stream, as the two calls
    // must translate alike.
    for (auto read : {ReadAllByBlock, ReadAllByByte}) {
      FILE* text = std::fopen(t.file("f.txt").c_str(), "r");
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(read(text), c.text);
      EXPECT_TRUE(std::feof(text));
      std::fclose(text);
      FILE* binary = std::fopen(t.file("f.txt").c_str(), "rb");
      ASSERT_NE(binary, nullptr);
      EXPECT_EQ(read(binary), c.bytes) << "binary mode reads the bytes as they are";
      std::fclose(binary);
    }
  }
}

// Positions count the file's bytes, so a position taken with ftell or given
// to fseek means the same in text and binary mode.
TEST(TextMode, PositionsAreTheFilesOwn) {
  TempDir t;
  t.write("f.txt", "a\r\nb\r\nc");
  FILE* f = std::fopen(t.file("f.txt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'a');
  EXPECT_EQ(std::fgetc(f), '\n');
  // The second character took two bytes, the CR at 1 and the LF at 2, so the position is 3
  // although only two characters were returned.
  EXPECT_EQ(std::ftell(f), 3);
  EXPECT_EQ(std::fseek(f, 6, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(f), 'c');
  EXPECT_EQ(std::fgetc(f), EOF);
  // Clears the end-of-file state from the read above as well as the position.
  std::rewind(f);
  EXPECT_EQ(ReadAllByBlock(f), "a\nb\nc");
  // Five back from the end of seven bytes is offset 2, the LF itself, which reads as a plain line
  // feed.
  EXPECT_EQ(std::fseek(f, -5, SEEK_END), 0);  // between the CR and the LF
  EXPECT_EQ(ReadAllByByte(f), "\nb\nc");
  std::fclose(f);
}

TEST(TextMode, OtherModesAreUnchanged) {
  TempDir t;
  std::string path = t.file("w.txt");
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("a\r\nb", f);
  std::fclose(f);
  EXPECT_EQ(t.read("w.txt"), "a\r\nb");
  // Only "r" translates; "r+" must return the CR.
  f = std::fopen(path.c_str(), "r+");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadAllByBlock(f), "a\r\nb");
  std::fclose(f);
  EXPECT_EQ(std::fopen(t.file("missing.txt").c_str(), "r"), nullptr);
}

TEST(TextMode, ListWithWindowsLineEndsBuildsTheSameArchive) {
  TempDir plain, windows;
  // The CR LF and NUL inside the second file must reach the archive unchanged, so listed files
  // have to be read in binary mode even though the list is read as text.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"titleBG.jpg", "jpeg bytes"}, {"rankSeal_1.tga", std::string("tga\r\n\0bytes", 11)}, {"script.lsf", "xy"}};
  std::string lf, crlf;
  for (const auto& [name, bytes] : files) {
    plain.write(name, bytes);
    windows.write(name, bytes);
    lf += name + "\n";
    crlf += name + "\r\n";
  }
  plain.write("FILES.txt", lf);
  windows.write("FILES.txt", crlf);
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", plain.dir().c_str()));
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", windows.dir().c_str()));
  const std::string archive = plain.read("DAT.PAK");
  // Count, three entries and the data make 4 + 72 + 23 = 99 bytes.
  EXPECT_EQ(archive.size(), 4u + 3 * 24 + 10 + 11 + 2);
  EXPECT_EQ(windows.read("DAT.PAK"), archive);
}

// Collects lines until ReadLine returns null. Opening in text mode is what drops the CR, and lines
// of 32 characters or more would be cut by the buffer.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  File f;
  EXPECT_TRUE(f.Open(path.c_str(), File::kRead, false));
  char buffer[32];
  while (const char* line = f.ReadLine(buffer, sizeof buffer)) lines.push_back(line);
  f.Close();
  return lines;
}

TEST(TextMode, ReadLineGivesTheSameLinesForBothLineEnds) {
  TempDir t;
  // The last line has no line feed on purpose of the count: with one, ReadLine would give an extra
  // empty line before null.
  t.write("lf.txt", "ENTRIES = 2\nat 0 s\n\nlast");
  t.write("crlf.txt", "ENTRIES = 2\r\nat 0 s\r\n\r\nlast");
  const std::vector<std::string> expected = {"ENTRIES = 2", "at 0 s", "", "last"};
  EXPECT_EQ(Lines(t.file("lf.txt")), expected);
  EXPECT_EQ(Lines(t.file("crlf.txt")), expected);
}

}  // namespace
