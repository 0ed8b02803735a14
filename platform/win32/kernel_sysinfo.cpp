// Machine facts from sysconf, sysinfo, uname and /proc/self/exe.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Answers Win32 system queries from Linux calls. Each query clears the caller's structure and then
// fills it, with fallbacks where the system gives no usable figure. The architecture is fixed at
// compile time, so it describes the build and not the machine. The module path is read from
// /proc/self/exe and passes through copyWide, which cuts it to the caller's buffer.
WORD processorArchitecture() {
#if defined(__x86_64__)
  return PROCESSOR_ARCHITECTURE_AMD64;
#elif defined(__i386__)
  return PROCESSOR_ARCHITECTURE_INTEL;
#elif defined(__aarch64__)
  return PROCESSOR_ARCHITECTURE_ARM64;
#elif defined(__arm__)
  return PROCESSOR_ARCHITECTURE_ARM;
#else
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
}

// Copies UTF-8 text into a fixed wide field, cut to fit and always terminated.
void copyWide(WCHAR* field, size_t capacity, const std::string& text) {
  // One wide character per byte is always enough room, as UTF-8 uses at least one byte for each.
  std::wstring wide(text.size(), L'\0');
  int count =
      text.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], int(wide.size()));
  size_t kept = count > 0 ? size_t(count) : 0;
  // The capacity must be at least 1, or the subtraction wraps. A 130-character text in a field of
  // 128 keeps 127 and the terminator.
  if (kept > capacity - 1) kept = capacity - 1;
  std::wmemcpy(field, wide.data(), kept);
  field[kept] = L'\0';
}

}  // namespace

void GetSystemInfo(LPSYSTEM_INFO info) {
  std::memset(info, 0, sizeof *info);
  long pageSize = sysconf(_SC_PAGESIZE);
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  info->wProcessorArchitecture = processorArchitecture();
  info->dwPageSize = DWORD(pageSize > 0 ? pageSize : 4096);
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t(info->dwPageSize));
  // With 64-bit pointers this is 0x7FFFFFFFFFFF, the top of a 47-bit address space.
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(~uintptr_t(0) >> 17);
  info->dwNumberOfProcessors = DWORD(processors > 0 ? processors : 1);
  // Eight processors give (1 << 8) - 1 = 0xFF. A shift by the full width of the type is undefined,
  // hence the separate case for all bits set.
  info->dwActiveProcessorMask = info->dwNumberOfProcessors >= sizeof(DWORD_PTR) * 8
                                    ? ~DWORD_PTR(0)
                                    : (DWORD_PTR(1) << info->dwNumberOfProcessors) - 1;
  info->dwAllocationGranularity = 65536;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  std::memset(status, 0, sizeof *status);
  status->dwLength = sizeof *status;
  struct sysinfo facts;
  // On failure the length is set and the other fields stay zero.
  if (sysinfo(&facts) != 0) return;
  // The kernel counts memory in blocks of mem_unit bytes, so each figure is multiplied by it.
  SIZE_T unit = facts.mem_unit ? facts.mem_unit : 1;
  status->dwTotalPhys = SIZE_T(facts.totalram) * unit;
  status->dwAvailPhys = SIZE_T(facts.freeram + facts.bufferram) * unit;
  status->dwTotalPageFile = SIZE_T(facts.totalram + facts.totalswap) * unit;
  status->dwAvailPageFile = SIZE_T(facts.freeram + facts.bufferram + facts.freeswap) * unit;
  status->dwTotalVirtual = ~uintptr_t(0) >> 17;
  status->dwAvailVirtual = status->dwTotalVirtual;
  // Avoids a division by zero. With 8 GB in total and 2 GB available, the load is 100 - 25 = 75.
  if (status->dwTotalPhys > 0) {
    status->dwMemoryLoad = DWORD(100 - (status->dwAvailPhys * 100) / status->dwTotalPhys);
  }
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (!info) return FALSE;
  DWORD size = info->dwOSVersionInfoSize;
  // The caller must set the size first: it tells which of the two structures was passed and how
  // many bytes may be cleared.
  if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) return FALSE;
  std::memset(info, 0, size);
  info->dwOSVersionInfoSize = size;
  utsname names;
  if (uname(&names) != 0) return FALSE;
  unsigned major = 0, minor = 0, patch = 0;
  // A release such as "6.8.0-45-generic" gives 6, 8 and 0; parts that do not parse stay 0.
  std::sscanf(names.release, "%u.%u.%u", &major, &minor, &patch);
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = patch;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr || fileName == nullptr || size == 0) return 0;
  char path[4096];
  // readlink adds no terminator, so one byte is kept back for it.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = '\0';
  // This first call only counts; the explicit length leaves the terminator out of the count.
  int needed = MultiByteToWideChar(CP_UTF8, 0, path, int(length), nullptr, 0);
  if (needed <= 0) return 0;
  copyWide(fileName, size, std::string(path, size_t(length)));
  // A result equal to size means the path was cut: 10 characters in a buffer of 10 store 9 and
  // return 10, while 9 characters fit and return 9.
  return DWORD(needed) < size ? DWORD(needed) : size;
}
