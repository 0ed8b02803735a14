// Files and modules of the KERNEL32 stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string temporaryFolder() {
  char pattern[] = "/tmp/kernel_files_XXXXXX";
  return mkdtemp(pattern);
}

}  // namespace

TEST(CreateFile, CreateAlwaysWritesAndTruncatesWithBackslashSeparators) {
  std::string folder = temporaryFolder();
  std::string path = folder + "\\dump.dmp";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "MDMP-and-more", 13, &written, nullptr));
  EXPECT_EQ(written, 13u);
  EXPECT_TRUE(CloseHandle(file));

  file = CreateFileA(path.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  WriteFile(file, "MDMP", 4, &written, nullptr);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  char back[8] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, back, sizeof back, &read, nullptr));
  EXPECT_EQ(std::string(back, read), "MDMP");
  CloseHandle(file);
  EXPECT_TRUE(DeleteFileA((folder + "/dump.dmp").c_str()));
  rmdir(folder.c_str());
}

TEST(CreateFile, UnwritablePlaceGivesInvalidHandle) {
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
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

TEST(GetModuleFileName, CutsALongPathAndReportsTheSize) {
  char full[4096];
  DWORD length = GetModuleFileNameA(nullptr, full, sizeof full);
  ASSERT_GT(length, 4u);
  char cut[5];
  EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), DWORD(sizeof cut));
  EXPECT_EQ(std::string(cut), std::string(full, 4));
}
