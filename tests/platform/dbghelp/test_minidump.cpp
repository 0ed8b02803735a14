// MiniDumpWriteDump, loaded as the game loads it: the file's header, its
// stream directory and the records a debugger needs.
#include <windows.h>
#include <dbghelp.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

template <typename T>
T read(const std::vector<uint8_t>& bytes, size_t at) {
  T value{};
  // A value that would run past the end stays zero, so a short dump ends in failed expectations
  // and not in a read outside the vector. Copying also removes any need for the offset to be
  // aligned.
  if (at + sizeof value <= bytes.size()) std::memcpy(&value, &bytes[at], sizeof value);
  return value;
}

// A minidump string is a 32-bit length in bytes followed by UTF-16 units. A length of 8 means four
// units, at rva + 4 to rva + 10.
std::string readString(const std::vector<uint8_t>& bytes, uint32_t rva) {
  uint32_t length = read<uint32_t>(bytes, rva);
  std::string text;
  // Only the low byte of each unit is kept, which is enough for ASCII paths.
  for (uint32_t i = 0; i < length / 2; ++i) text += char(read<uint16_t>(bytes, rva + 4 + 2 * i));
  return text;
}

// DbgHelp's function, loaded at run time.
using MiniDumpWriter = decltype(&MiniDumpWriteDump);

// Returns null when the library or the export is missing, and SetUp asserts on that. The library
// is not freed, so the returned pointer stays valid for the test.
MiniDumpWriter loadWriter() {
  HMODULE dbghelp = LoadLibraryA("DBGHELP.DLL");
  if (!dbghelp) return nullptr;
  return reinterpret_cast<MiniDumpWriter>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
}

class Minidump : public ::testing::Test {
 protected:
  void SetUp() override {
    m_write = loadWriter();
    ASSERT_NE(m_write, nullptr);
    ASSERT_TRUE(m_folder.made());
  }
  // A file that cannot be opened gives the same empty result as an empty file.
  std::vector<uint8_t> contents() {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(m_path.c_str(), "rb")) {
      // This must be an int, so that EOF stays distinct from the byte 0xFF.
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
      std::fclose(f);
    }
    return bytes;
  }

  MiniDumpWriter m_write = nullptr;
  // Members are initialised in the order of declaration, and m_path is built from m_folder, so the
  // folder has to stay first.
  testkit::TempDir m_folder{"minidump"};
  const std::string m_path = m_folder.file("dump.dmp");
};

TEST_F(Minidump, WritesTheStreamsADebuggerReads) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  record.NumberParameters = 2;
  // For an access violation the second parameter is the address that was touched. It should come
  // back as the exception address in the dump.
  record.ExceptionInformation[1] = 0x10;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
  volatile char here = 0;
  // The address of a live local lies on this thread's stack, so the writer has real memory to save
  // around it.
  context.Rsp = reinterpret_cast<uintptr_t>(&here);
  context.Rip = reinterpret_cast<uintptr_t>(&loadWriter);
  EXCEPTION_POINTERS pointers{&record, &context};
  MINIDUMP_EXCEPTION_INFORMATION information{GetCurrentThreadId(), &pointers, FALSE};

  HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(
      m_write(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &information, nullptr, nullptr));
  // The handle is closed before contents() opens the file again by its path.
  CloseHandle(file);

  std::vector<uint8_t> dump = contents();
  ASSERT_GE(dump.size(), 32u);
  EXPECT_EQ(std::string(dump.begin(), dump.begin() + 4), "MDMP");
  // The header is 32 bytes long, with the number of streams at offset 8 and the position of the
  // directory at offset 12.
  uint32_t count = read<uint32_t>(dump, 8), directory = read<uint32_t>(dump, 12);
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> streams;  // type -> size, rva
  // A directory entry takes 12 bytes: type, size and position. Entry 2 therefore starts at
  // directory + 24.
  for (uint32_t i = 0; i < count; ++i)
    streams[read<uint32_t>(dump, directory + 12 * i)] = {read<uint32_t>(dump, directory + 12 * i + 4),
                                                         read<uint32_t>(dump, directory + 12 * i + 8)};
  // These are the thread list, module list, memory list, exception and system information streams.
  for (uint32_t type : {3u, 4u, 5u, 6u, 7u}) EXPECT_TRUE(streams.count(type)) << "stream " << type;
  // The sum is taken in 64 bits, because two 32-bit values could wrap and look small enough.
  for (const auto& s : streams) EXPECT_LE(uint64_t(s.second.second) + s.second.first, dump.size());

  // The exception: this thread, SIGSEGV in the Linux convention, its registers.
  uint32_t exception = streams[6].second;
  EXPECT_EQ(read<uint32_t>(dump, exception), GetCurrentThreadId());
  EXPECT_EQ(read<uint32_t>(dump, exception + 8), 11u);
  // This is the faulting address set above in ExceptionInformation[1], not the instruction
  // pointer.
  EXPECT_EQ(read<uint64_t>(dump, exception + 24), 0x10u);
  uint32_t contextRva = read<uint32_t>(dump, exception + 164);
  // 1232 is the size of the x64 CONTEXT. Within it Rsp is at offset 152 and Rip at 248, which the
  // next two checks rely on.
  EXPECT_EQ(read<uint32_t>(dump, exception + 160), 1232u);
  EXPECT_EQ(read<uint64_t>(dump, contextRva + 248), context.Rip);
  EXPECT_EQ(read<uint64_t>(dump, contextRva + 152), context.Rsp);

  // The thread's stack memory starts at (or just below) its stack pointer.
  uint32_t threads = streams[3].second;
  EXPECT_EQ(read<uint32_t>(dump, threads), 1u);
  // Thread entries begin after the 4-byte count. Within an entry the stack's start address is at
  // 24 and its size at 32, giving 28 and 36 from the start of the stream.
  uint64_t stackStart = read<uint64_t>(dump, threads + 28);
  EXPECT_LE(stackStart, context.Rsp);
  EXPECT_GT(read<uint32_t>(dump, threads + 36), 0u);

  // The first module is this program, named by its path.
  uint32_t modules = streams[4].second;
  ASSERT_GE(read<uint32_t>(dump, modules), 2u);
  char self[4096];
  DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  // Modules also follow a 4-byte count, and the position of the name is at offset 20 in each. The
  // string is reached through that position.
  EXPECT_EQ(readString(dump, read<uint32_t>(dump, modules + 4 + 20)), std::string(self, length));
  EXPECT_EQ(read<uint32_t>(dump, read<uint32_t>(dump, modules + 4 + 80)), 0x4270454cu);  // ELF build id record
}

TEST_F(Minidump, OnlyTheCallingProcessCanBeDumped) {
  HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // The process handle is right but the id is not. The call must fail and leave the new file
  // empty, as the check after the close shows.
  EXPECT_FALSE(
      m_write(GetCurrentProcess(), GetCurrentProcessId() + 1, file, MiniDumpNormal, nullptr, nullptr, nullptr));
  CloseHandle(file);
  EXPECT_TRUE(contents().empty());
  // Here the process and its id match, so the invalid file handle is the only reason left to fail.
  EXPECT_FALSE(m_write(GetCurrentProcess(), GetCurrentProcessId(), INVALID_HANDLE_VALUE, MiniDumpNormal, nullptr,
                       nullptr, nullptr));
}

}  // namespace
