// The timer's reading and the system object's machine facts and file table.
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "CSystem.h"
#include "CTimer.h"
#include "temp_dir.h"

namespace {

using testkit::ReadFile;

// Compares the timer, the system object and the Windows-style calls with facts read directly from
// Linux through sysconf, uname and /proc/self/exe. The file-handle test runs on a fixture with its
// own temporary folder and reads the written files back from disk. The timer and the system object
// are shared instances, so the tests relate handles and times to an earlier reading instead of
// fixed values. Paths are widened byte by byte, which gives the right text for ASCII only.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class SystemFiles : public testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no file is opened when the
  // folder could not be made.
  void SetUp() override { ASSERT_TRUE(m_folder.made()); }
  testkit::TempDir m_folder{"qor_system"};
  // This is initialised from m_folder, so it must stay declared after it.
  const std::string m_dir = m_folder.path();
};

}  // namespace

TEST(Timer, ReadingChangesOnlyOnUpdate) {
  qor::CTimer* timer = qor::GetTimer();
  EXPECT_EQ(timer, qor::CTimer::GetInstance());
  double first = timer->GetTime();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
  usleep(20000);
  EXPECT_EQ(timer->GetTime(), first);
  timer->Update();
  // The bound is 15 ms for a sleep of at least 20 ms, which leaves a margin for clock granularity.
  EXPECT_GE(timer->GetTime() - first, 0.015);
}

TEST(System, MachineFacts) {
  qor::CSystem* system = qor::GetSystem();
  EXPECT_EQ(system, qor::CSystem::GetInstance());
  EXPECT_EQ(system->GetProcessorCount(), uint32_t(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_GT(system->GetTotalPhysicalMemory(), 0u);
  EXPECT_LE(system->GetAvailablePhysicalMemory(), system->GetTotalPhysicalMemory());
  // Linux reports itself under the NT id with a version above XP's.
  EXPECT_EQ(system->GetOperatingSystemName(), L"");
  char exe[4096] = {};
  // readlink writes no terminator. Passing one less than the size of the zeroed buffer leaves a
  // NUL at the end even for the longest result.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string path = exe;
  EXPECT_EQ(system->GetModuleDirectory(), wide(path.substr(0, path.rfind('/'))));
}

TEST(SystemCalls, VersionRecordMemoryAndModulePath) {
  OSVERSIONINFOW version = {};
  // 12 bytes is less than the structure, so the call must refuse it. The size field has to be set
  // before the call, as the second attempt does.
  version.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&version));
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExW(&version));
  utsname names;
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(version.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  // atoi stops at the first character that is not a digit, so a release such as "6.1.0" gives 6.
  EXPECT_EQ(version.dwMajorVersion, DWORD(std::atoi(names.release)));

  MEMORYSTATUS memory = {};
  GlobalMemoryStatus(&memory);
  EXPECT_EQ(memory.dwLength, sizeof memory);
  EXPECT_GT(memory.dwTotalPhys, 0u);
  EXPECT_LE(memory.dwAvailPhys, memory.dwTotalPhys);

  // A short buffer takes what fits, terminated, and the result is its size.
  wchar_t full[MAX_PATH] = {}, cut[5] = {};
  DWORD length = GetModuleFileNameW(nullptr, full, MAX_PATH);
  // The path must be longer than 4 characters for the 5-element buffer below to cut it: 4
  // characters plus the terminator.
  ASSERT_GT(length, 4u);
  EXPECT_EQ(std::wstring(full).size(), length);
  EXPECT_EQ(GetModuleFileNameW(nullptr, cut, 5), 5u);
  EXPECT_EQ(std::wstring(cut), std::wstring(full).substr(0, 4));
}

// The name depends on the whole combination. Version 4.10 on platform 1 is Windows 98, and the
// service pack " A ", spaces included, turns it into the SE name. Versions 5.2 and 6.1 on platform
// 2, and platform 3, give an empty name instead of the nearest match.
TEST(System, OperatingSystemNames) {
  struct Case {
    uint32_t platform, major, minor;
    const wchar_t* servicePack;
    const wchar_t* name;
  } cases[] = {
      {0, 3, 1, L"", L"Microsoft Win32s"},
      {1, 4, 0, L"", L"Microsoft Windows 95"},
      {1, 4, 10, L"", L"Microsoft Windows 98"},
      {1, 4, 10, L" A ", L"Microsoft Windows 98 SE"},
      {1, 4, 90, L"", L"Microsoft Windows Me"},
      {2, 4, 0, L"", L"Microsoft Windows NT"},
      {2, 3, 51, L"", L"Microsoft Windows NT"},
      {2, 5, 0, L"", L"Microsoft Windows 2000"},
      {2, 5, 1, L"", L"Microsoft Windows XP"},
      {2, 5, 2, L"", L""},
      {2, 6, 1, L"", L""},
      {3, 5, 1, L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qor::CSystem::OperatingSystemName(c.platform, c.major, c.minor, c.servicePack), c.name)
        << c.platform << " " << c.major << "." << c.minor;
  }
}

// The path is cut at its last separator, slash or backslash, and the separator itself is dropped.
// Without one the result is empty.
TEST(System, ModuleDirectoryOfAPath) {
  EXPECT_EQ(qor::CSystem::DirectoryOf(L"/usr/lib/game"), L"/usr/lib");
  EXPECT_EQ(qor::CSystem::DirectoryOf(L"C:\\Games\\run.exe"), L"C:\\Games");
  EXPECT_EQ(qor::CSystem::DirectoryOf(L"game"), L"");
}

TEST_F(SystemFiles, FileHandlesCountOverSuccessfulOpensOnly) {
  qor::CSystem* system = qor::GetSystem();
  int32_t first = system->OpenWriteText(wide(m_dir + "/a.txt"));
  ASSERT_GT(first, 0);
  // The folder "missing" was never created, so this open fails with 0 and uses up no number: the
  // next success gets first + 1.
  EXPECT_EQ(system->OpenWriteBinary(wide(m_dir + "/missing/b.txt")), 0);
  int32_t second = system->OpenAppendBinary(wide(m_dir + "/b.txt"));
  EXPECT_EQ(second, first + 1);

  EXPECT_TRUE(system->WriteString("one\n", first));
  // The flush has to come before the file is read back, because the handle is still open and the
  // text may sit in a buffer.
  EXPECT_TRUE(system->Flush(first));
  EXPECT_EQ(ReadFile(m_dir + "/a.txt"), "one\n");
  EXPECT_TRUE(system->Close(first));
  EXPECT_FALSE(system->Close(first));
  EXPECT_FALSE(system->WriteString("late", first));
  EXPECT_FALSE(system->Flush(first));
  EXPECT_FALSE(system->WriteString("none", 0));

  // Append keeps what is there; the handle is never reused.
  EXPECT_TRUE(system->Close(second));
  int32_t third = system->OpenAppendText(wide(m_dir + "/a.txt"));
  EXPECT_EQ(third, second + 1);
  EXPECT_TRUE(system->WriteString("two\n", third));
  EXPECT_TRUE(system->Close(third));
  EXPECT_EQ(ReadFile(m_dir + "/a.txt"), "one\ntwo\n");
}
