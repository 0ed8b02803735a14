// The PAK archive: building it from a list and loose files, opening it and
// looking entries up, and archives that lie about themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FilePAK.h"
#include "temp_dir.h"

namespace {

using testkit::TempDir;

// Reads a number in the host's byte order, which matches the archive's on a little-endian machine.
// memcpy is used because the offset need not be aligned; the caller makes sure four bytes are
// there.
uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Builds one 24-byte table entry: a name padded with zeros to 16 bytes, then begin and size. The
// name must not exceed 16 characters, or the copy runs past the string.
std::string Entry(const char* name, uint32_t begin, uint32_t size) {
  std::string e(16, '\0');
  std::memcpy(&e[0], name, std::strlen(name));
  return e + U32(begin) + U32(size);
}

// Begin counts from the start of the archive file, so the seek is absolute. An empty entry skips
// the read and gives an empty string.
std::string ReadEntry(FILE* file, const FilePAKEntry& entry) {
  std::string bytes(entry.size, '\0');
  std::fseek(file, long(entry.begin), SEEK_SET);
  if (entry.size) {
    EXPECT_EQ(std::fread(&bytes[0], 1, entry.size, file), entry.size);
  }
  return bytes;
}

TEST(FilePAKBuild, ThreeListedFilesGiveCountThreeAndConsecutiveBegins) {
  TempDir t;
  t.write("a.bmp", "AAAA");
  t.write("stage.jpg", "jpegdata!");
  t.write("script.lsf", "xy");
  t.write("FILES.txt", "a.bmp\nstage.jpg\nscript.lsf\n");
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
  std::string pak = t.read("DAT.PAK");
  // The table takes 4 + 3 * 24 = 76 bytes, and the data follows at once without padding.
  ASSERT_EQ(pak.size(), 76u + 4 + 9 + 2);
  EXPECT_EQ(U32At(pak, 0), 3u);
  EXPECT_EQ(std::string(pak.data() + 4), "a.bmp");
  // Entry i starts at 4 + 24 * i, with its begin 16 bytes in and its size 20 bytes in. Each begin
  // is the one before plus its size: 76, 76 + 4 = 80, 80 + 9 = 89.
  EXPECT_EQ(U32At(pak, 20), 76u);
  EXPECT_EQ(U32At(pak, 24), 4u);
  EXPECT_EQ(U32At(pak, 44), 80u);
  EXPECT_EQ(U32At(pak, 48), 9u);
  EXPECT_EQ(U32At(pak, 68), 89u);
  EXPECT_EQ(U32At(pak, 72), 2u);
  EXPECT_EQ(pak.substr(76), "AAAAjpegdata!xy");
}

// An archive already in place is rebuilt over: whatever it held, longer or
// shorter, the result is byte for byte what a build without it gives.
TEST(FilePAKBuild, RebuildOverAnOldArchiveGivesTheFreshBytes) {
  const auto writeData = [](const TempDir& t) {
    t.write("a.bmp", "AAAA");
    t.write("b.tga", "BBBBBBBB");
    t.write("FILES.txt", "a.bmp\nb.tga\n");
  };
  TempDir fresh;
  writeData(fresh);
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", fresh.dir().c_str()));
  const std::string expected = fresh.read("DAT.PAK");
  // A fresh archive here is 4 + 48 + 12 = 64 bytes, so the 4096-byte one would leave a tail behind
  // if the build did not truncate it.
  for (const std::string& old : {std::string(4096, 'x'), std::string(3, 'y'), expected, std::string()}) {
    TempDir t;
    writeData(t);
    t.write("DAT.PAK", old);
    ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
    EXPECT_EQ(t.read("DAT.PAK"), expected) << "over an old archive of " << old.size() << " bytes";
  }
}

TEST(FilePAKBuild, UnterminatedLastLineIsNotArchived) {
  TempDir t;
  t.write("a", "1");
  t.write("b", "2");
  t.write("FILES.txt", "a\nb");
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
  std::string pak = t.read("DAT.PAK");
  // File "b" does exist; it is left out only because the count goes by line feeds, and its line
  // has none.
  EXPECT_EQ(U32At(pak, 0), 1u);
  EXPECT_EQ(pak.size(), 4u + 24 + 1);
}

TEST(FilePAKBuild, MissingListedFileLeavesItAndLaterEntriesEmpty) {
  TempDir t;
  t.write("a", "12");
  t.write("c", "34");
  t.write("FILES.txt", "a\nmissing\nc\n");
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
  std::string pak = t.read("DAT.PAK");
  EXPECT_EQ(U32At(pak, 0), 3u);
  EXPECT_EQ(U32At(pak, 20), 76u);
  EXPECT_EQ(U32At(pak, 24), 2u);
  // File "c" is on disk, yet its entry is zero too, as copying stops for good at the first name
  // that cannot be opened.
  for (size_t entry : {1u, 2u}) {
    EXPECT_EQ(U32At(pak, 20 + 24 * entry), 0u);
    EXPECT_EQ(U32At(pak, 24 + 24 * entry), 0u);
  }
  EXPECT_EQ(pak.size(), 78u);
}

TEST(FilePAKBuild, MissingListLeavesTheArchiveAlone) {
  TempDir t;
  t.write("DAT.PAK", "old");
  EXPECT_FALSE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
  // The list has to be opened before the archive is created, or a missing list would cost the old
  // archive its contents.
  EXPECT_EQ(t.read("DAT.PAK"), "old");
}

TEST(FilePAKBuild, ListedNamesThatAreNotFilesStopTheCopy) {
  TempDir t;
  t.write("x", "1");
  // An empty line names the folder itself, which is no data file.
  t.write("FILES.txt", "\nx\n");
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
  std::string pak = t.read("DAT.PAK");
  EXPECT_EQ(U32At(pak, 0), 2u);
  // The very first name fails, so "x" is not copied either and the archive is just the count and
  // two empty entries.
  EXPECT_EQ(pak.size(), 4u + 48);
}

TEST(FilePAKBuild, LongNamesAreCutToFifteenCharacters) {
  TempDir t;
  t.write("abcdefghijklmnopq.bmp", "zz");
  t.write("FILES.txt", "abcdefghijklmnopq.bmp\n");
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", t.dir().c_str()));
  FilePAK pak;
  pak.Initialize();
  ASSERT_TRUE(pak.Open("DAT.PAK", t.dir().c_str()));
  FilePAKEntry entry{};
  FILE* file = nullptr;
  // The file is opened under its full name, but the table stores only 15 characters and a
  // terminator. Find does not cut the name it is asked for, so the full name no longer matches.
  EXPECT_TRUE(pak.Find(&entry, "abcdefghijklmno", &file));
  EXPECT_EQ(ReadEntry(file, entry), "zz");
  EXPECT_FALSE(pak.Find(&entry, "abcdefghijklmnopq.bmp", &file));
  pak.Close();
}

TEST(FilePAKFind, FindsByExactCaseSensitiveNameFirstMatchFirst) {
  TempDir t;
  // Three entries end at 76, where the data "abcdeX" starts: "abc" at 76, "de" at 79 and "X" at
  // 81. The second "script.lsf" must stay hidden behind the first.
  t.write("DAT.PAK",
          U32(3) + Entry("script.lsf", 76, 3) + Entry("stage.jpg", 79, 2) + Entry("script.lsf", 81, 1) + "abcdeX");
  FilePAK pak;
  pak.Initialize();
  ASSERT_TRUE(pak.Open("DAT.PAK", t.dir().c_str()));
  FilePAKEntry entry{};
  FILE* file = nullptr;
  ASSERT_TRUE(pak.Find(&entry, "script.lsf", &file));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(entry.begin, 76u);
  EXPECT_EQ(ReadEntry(file, entry), "abc");
  ASSERT_TRUE(pak.Find(&entry, "stage.jpg", &file));
  EXPECT_EQ(ReadEntry(file, entry), "de");
  // A failed lookup must leave both outputs as they were, which the marker 1234 and the null
  // pointer show.
  FilePAKEntry untouched{};
  untouched.begin = 1234;
  FILE* none = nullptr;
  EXPECT_FALSE(pak.Find(&untouched, "Stage.jpg", &none));
  EXPECT_EQ(untouched.begin, 1234u);
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(pak.Close());
  // Close ends lookups even for a name that was found before.
  EXPECT_FALSE(pak.Find(&entry, "stage.jpg", &file));
}

TEST(FilePAKFind, EmptyArchiveOpensAndFindsNothing) {
  TempDir t;
  t.write("DAT.PAK", U32(0));
  FilePAK pak;
  pak.Initialize();
  ASSERT_TRUE(pak.Open("DAT.PAK", t.dir().c_str()));
  FilePAKEntry entry{};
  FILE* file = nullptr;
  EXPECT_FALSE(pak.Find(&entry, "script.lsf", &file));
  pak.Close();
}

TEST(FilePAKOpen, MissingArchiveFailsAndLookupsFail) {
  TempDir t;
  FilePAK pak;
  pak.Initialize();
  EXPECT_FALSE(pak.Open("DAT.PAK", t.dir().c_str()));
  FilePAKEntry entry{};
  FILE* file = nullptr;
  EXPECT_FALSE(pak.Find(&entry, "script.lsf", &file));
}

TEST(FilePAKOpen, RefusesArchivesThatLieAboutThemselves) {
  TempDir t;
  // Each archive is too short for what it claims. A count of 2 needs 4 + 48 = 52 bytes but 28 are
  // there, the cut table has 14 of its 28, and "ab" cannot even hold the count.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a count of four billion", U32(0xFFFFFFFFu) + Entry("a", 28, 1)},
      {"a count past the end", U32(2) + Entry("a", 52, 1)},
      {"a cut table", U32(1) + Entry("a", 28, 1).substr(0, 10)},
      {"no count at all", "ab"},
  };
  for (const Case& c : cases) {
    t.write("DAT.PAK", c.bytes);
    FilePAK pak;
    pak.Initialize();
    EXPECT_FALSE(pak.Open("DAT.PAK", t.dir().c_str())) << c.what;
    // Close also runs after a failed Open, so it must cope with having no archive.
    pak.Close();
  }
}

TEST(FilePAKFind, EntryPointingPastTheEndIsNotHandedOut) {
  TempDir t;
  // The file is 54 bytes long. For "bad", 53 + 0xFFFFFFF0 wraps to 37 in 32 bits and would seem to
  // fit, so the bounds check must not add in 32 bits.
  t.write("DAT.PAK", U32(2) + Entry("ok", 52, 2) + Entry("bad", 53, 0xFFFFFFF0u) + "hi");
  FilePAK pak;
  pak.Initialize();
  ASSERT_TRUE(pak.Open("DAT.PAK", t.dir().c_str()));
  FilePAKEntry entry{};
  FILE* file = nullptr;
  EXPECT_TRUE(pak.Find(&entry, "ok", &file));
  EXPECT_FALSE(pak.Find(&entry, "bad", &file));
  pak.Close();
}

TEST(FilePAKOpen, OverlongPathIsRefused) {
  FilePAK pak;
  pak.Initialize();
  // The folder is 156 characters and "DAT.PAK" brings the path to 163, which both Open and Build
  // must refuse.
  std::string dir = "/tmp/" + std::string(150, 'd') + "/";
  EXPECT_FALSE(pak.Open("DAT.PAK", dir.c_str()));
  EXPECT_FALSE(FilePAK::Build("DAT.PAK", "FILES.txt", dir.c_str()));
}

}  // namespace
