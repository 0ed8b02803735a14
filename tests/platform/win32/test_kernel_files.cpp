// Files and modules of the KERNEL32 stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace {

// Exercises the file and module calls against real files, mostly in a temporary folder made for
// the test. Standard streams, std::filesystem and POSIX calls set up the files and check the
// results, so a mistake in the tested calls cannot hide itself by being used on both sides. Where
// a call must fail, GetLastError is read straight after it, before another call can replace the
// code.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return in ? out.str() : "<none>";
}

}  // namespace

TEST(CreateFile, CreateAlwaysWritesAndTruncatesWithBackslashSeparators) {
  testkit::TempDir temp("kernel_files");
  const std::string folder = temp.path();
  // The file is created through a backslash and deleted at the end through a slash. The deletion
  // succeeds only if both spellings reach the same file, not one with a backslash in its name.
  std::string path = folder + "\\dump.dmp";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "MDMP-and-more", 13, &written, nullptr));
  EXPECT_EQ(written, 13u);
  EXPECT_TRUE(CloseHandle(file));

  // The file holds 13 bytes at this point, so the size of 0 checked below proves the truncation.
  // Read access is added so that the same handle can read back what it writes.
  file = CreateFileA(path.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  WriteFile(file, "MDMP", 4, &written, nullptr);
  // Writing left the position at 4, the end of the file; without the rewind the read would find
  // nothing.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  char back[8] = {};
  DWORD read = 0;
  // Asks for 8 bytes where 4 exist: a short read still succeeds, and the count says how much of
  // the buffer is valid.
  EXPECT_TRUE(ReadFile(file, back, sizeof back, &read, nullptr));
  EXPECT_EQ(std::string(back, read), "MDMP");
  CloseHandle(file);
  EXPECT_TRUE(DeleteFileA((folder + "/dump.dmp").c_str()));
}

TEST(CreateFile, UnwritablePlaceGivesInvalidHandle) {
  // Nothing can be created under /proc, even by root, so this holds whichever user runs the tests.
  HANDLE file = CreateFileA("/proc/no_such_folder/x.dmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(CreateFile, OpenExistingFailsOnAMissingFile) {
  EXPECT_EQ(CreateFileA("/tmp/no such file here", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

// A file nobody may write is a read-only file: writing is refused whoever
// asks (permission bits alone would not stop root), reading is not.
TEST(CreateFile, ReadOnlyFileOpensForReadingOnly) {
  testkit::TempDir temp("kernel_files");
  const std::string folder = temp.path();
  std::string path = folder + "/best.dat";
  writeText(path, "old");
  chmod(path.c_str(), 0444);
  // The last two dispositions would empty the file. The "old" checked after the loop shows that
  // the refusal comes before any truncation.
  for (DWORD disposition : {DWORD(OPEN_EXISTING), DWORD(CREATE_ALWAYS), DWORD(TRUNCATE_EXISTING)}) {
    SCOPED_TRACE(disposition);
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(readText(path), "old");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

struct MoveCase {
  const char* name;
  const char* target;  // the target's content beforehand, or null for none
  // Matters only in rows that have a target, as the mode is set on that file.
  bool targetReadOnly;
  bool sourceThere;
  DWORD flags;
  bool moved;
  // Compared only when the move is expected to fail.
  DWORD error;
};

TEST(MoveFileEx, RenamesAndReplacesOnlyWhenAsked) {
  const MoveCase cases[] = {
      {"to a new name", nullptr, false, true, 0, true, 0},
      {"onto a file without replacing", "old", false, true, 0, false, ERROR_ALREADY_EXISTS},
      {"replacing a file", "old", false, true, MOVEFILE_REPLACE_EXISTING, true, 0},
      {"replacing, written through", "old", false, true, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, true, 0},
      {"replacing a read-only file", "old", true, true, MOVEFILE_REPLACE_EXISTING, false, ERROR_ACCESS_DENIED},
      {"a missing file", "old", false, false, MOVEFILE_REPLACE_EXISTING, false, ERROR_FILE_NOT_FOUND},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, so no file or read-only mode carries over to the next.
    testkit::TempDir temp("kernel_files");
    const std::string folder = temp.path();
    std::string from = folder + "/best.new", to = folder + "/best.dat";
    if (c.sourceThere) writeText(from, "new");
    if (c.target) writeText(to, c.target);
    // Has to follow writeText, which could not open a read-only file unless run as root.
    if (c.targetReadOnly) chmod(to.c_str(), 0444);
    // The source goes in with a backslash and the target with a slash, so both spellings are
    // covered.
    std::string windowsFrom = folder + "\\best.new";
    EXPECT_EQ(MoveFileExA(windowsFrom.c_str(), to.c_str(), c.flags), c.moved ? TRUE : FALSE);
    if (c.moved) {
      EXPECT_EQ(readText(to), "new");
      // The source must be gone, which tells a move from a copy.
      EXPECT_FALSE(std::filesystem::exists(from));
    } else {
      EXPECT_EQ(GetLastError(), c.error);
      // A refused move must change nothing: the target keeps its old content and the source, if
      // there was one, stays.
      EXPECT_EQ(readText(to), c.target ? c.target : "<none>");
      EXPECT_EQ(std::filesystem::exists(from), c.sourceThere);
    }
  }
}

struct FileKind {
  // Also the name of the entry in the temporary folder that the case opens.
  const char* name;
  DWORD access;
  DWORD type;   // GetFileType of the handle; FILE_TYPE_UNKNOWN when it cannot be opened
  DWORD error;  // the error when it cannot be opened
};

// What stands at the path decides the kind; opening a FIFO never waits for
// its other end, and one that nobody reads cannot be opened for writing.
TEST(GetFileType, NamesWhatStandsAtThePathAndOpeningNeverWaits) {
  testkit::TempDir temp("kernel_files");
  writeText(temp.file("regular"), "data");
  // Nobody opens the other end of this FIFO. A plain blocking open would hang the test here, while
  // a non-blocking one for writing fails at once.
  ASSERT_EQ(mkfifo(temp.file("fifo").c_str(), 0644), 0);
  // A link to /dev/null gives a character device without the rights needed to create a node, and
  // the expected type is that of the link's destination.
  std::filesystem::create_symlink("/dev/null", temp.file("device"));
  std::filesystem::create_directory(temp.file("folder"));
  const FileKind cases[] = {
      {"regular", GENERIC_READ | GENERIC_WRITE, FILE_TYPE_DISK, 0},
      {"fifo", GENERIC_READ, FILE_TYPE_PIPE, 0},
      {"fifo", GENERIC_WRITE, FILE_TYPE_UNKNOWN, ERROR_PIPE_NOT_CONNECTED},
      {"device", GENERIC_WRITE, FILE_TYPE_CHAR, 0},
      {"folder", GENERIC_READ, FILE_TYPE_UNKNOWN, 0},
  };
  for (const FileKind& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.access & GENERIC_WRITE ? " for writing" : " for reading"));
    HANDLE file = CreateFileA(temp.file(c.name).c_str(), c.access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The error, not the type, tells whether the open must fail. The folder row has error 0 with
    // FILE_TYPE_UNKNOWN: it must open, and its handle then reports that type.
    if (c.error) {
      EXPECT_EQ(file, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(file), c.type);
    CloseHandle(file);
  }
  EXPECT_EQ(GetFileType(INVALID_HANDLE_VALUE), DWORD(FILE_TYPE_UNKNOWN));
}

TEST(FlushFileBuffers, FlushesAFileHandle) {
  testkit::TempDir temp("kernel_files");
  // CREATE_NEW refuses an existing file, which the new temporary folder rules out.
  HANDLE file = CreateFileA(temp.file("f.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "data", 4, &written, nullptr));
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);
  EXPECT_EQ(readText(temp.file("f.bin")), "data");
  EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(LoadLibrary, WindowsNamesMapToSharedObjects) {
  // A name that is not "X.DLL" goes to dlopen's own search as it stands.
  HMODULE c = LoadLibraryA("libc.so.6");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(GetProcAddress(c, "strlen"), nullptr);
  EXPECT_EQ(GetProcAddress(c, "NoSuchFunctionHere"), nullptr);
  EXPECT_TRUE(FreeLibrary(c));
  // "NOTALIBRARY.DLL" stands for libnotalibrary.so, which is nowhere.
  EXPECT_EQ(LoadLibraryA("NOTALIBRARY.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  // A null name asks for the running program itself, which needs no loading.
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

TEST(GetModuleFileName, CutsALongPathAndReportsTheSize) {
  char full[4096];
  DWORD length = GetModuleFileNameA(nullptr, full, sizeof full);
  // A path of 4 characters or fewer would fit the small buffer below with its terminator, and
  // nothing would be cut.
  ASSERT_GT(length, 4u);
  char cut[5];
  // A cut path returns the full buffer size, 5, not the 4 characters kept: "/usr/bin/x" would
  // leave "/usr" and a terminator. The next check relies on that terminator to end the string.
  EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), DWORD(sizeof cut));
  EXPECT_EQ(std::string(cut), std::string(full, 4));
}
