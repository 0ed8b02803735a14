/*
 * Collects processor, system, memory, module and display facts once in the constructor, and keeps
 * a table of open stdio streams. The getters return those stored values, so available memory, for
 * instance, is the amount at construction and not the current one. The four open functions go
 * through Open, which issues a handle, and writing, flushing and closing turn that handle back
 * into a stream through Find. The table has no lock, so threads that share it must coordinate
 * their calls.
 */
#include "CSystem.h"

#include <windows.h>

#include <limits>

namespace qor {

namespace {

constexpr DWORD kModulePathUnits = MAX_PATH;

// Memory sizes are kept in 32 bits; larger values read as the largest one.
uint32_t saturate32(SIZE_T value) {
  return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(value);
}

// File names reach fopen as UTF-8.
std::string utf8Name(const std::wstring& name) {
  // A length of -1 makes the returned size include the terminating zero. "ab" therefore needs 3
  // bytes, and the final resize drops the terminator to leave 2.
  int size = WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string bytes(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, &bytes[0], size, nullptr, nullptr);
  bytes.resize(size_t(size - 1));
  return bytes;
}

}  // namespace

CSystem* CSystem::GetInstance() {
  static CSystem instance;
  return &instance;
}

CSystem* GetSystem() { return CSystem::GetInstance(); }

CSystem::CSystem() {
  SetInstance(this);

  SYSTEM_INFO info;
  GetSystemInfo(&info);
  m_processors = info.dwNumberOfProcessors;

  OSVERSIONINFOEXW version = {};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  BOOL known = GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
  // A system that rejects the extended record is asked again with the smaller size. Both records
  // begin with the same fields, so the name lookup works either way; if both calls fail, the name
  // stays empty.
  if (!known) {
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    known = GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
  }
  if (known) {
    m_operatingSystem =
        OperatingSystemName(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion, version.szCSDVersion);
  }

  MEMORYSTATUS memory = {};
  GlobalMemoryStatus(&memory);
  m_totalPhysical = saturate32(memory.dwTotalPhys);
  m_availablePhysical = saturate32(memory.dwAvailPhys);

  // The zeroed buffer gives an empty directory if the call fails. The null module means the
  // executable of the running process.
  WCHAR modulePath[kModulePathUnits] = {};
  GetModuleFileNameW(nullptr, modulePath, kModulePathUnits);
  m_moduleDirectory = DirectoryOf(modulePath);

  DEVMODEW mode = {};
  // Windows requires the structure size to be set before the call, here and for the display device
  // below. Both records start zeroed, so a failed query yields frequency 0 or an empty device
  // name.
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  m_displayFrequency = mode.dmDisplayFrequency;
  DISPLAY_DEVICEW device = {};
  device.cb = sizeof device;
  EnumDisplayDevicesW(nullptr, 0, &device, 0);
  m_displayDevice = device.DeviceString;
}

CSystem::~CSystem() {
  m_files.clear();
  SetInstance(nullptr);
}

std::wstring CSystem::OperatingSystemName(uint32_t platformId, uint32_t major, uint32_t minor,
                                          const std::wstring& servicePack) {
  if (platformId == VER_PLATFORM_WIN32s) return L"Microsoft Win32s";
  if (platformId == VER_PLATFORM_WIN32_WINDOWS && major == 4) {
    if (minor == 0) return L"Microsoft Windows 95";
    if (minor == 10) {
      // Windows 98 Second Edition reports a service pack text with 'A' after a leading space, so
      // the second character decides. The size test guards that index.
      return servicePack.size() > 1 && servicePack[1] == L'A' ? L"Microsoft Windows 98 SE" : L"Microsoft Windows 98";
    }
    if (minor == 90) return L"Microsoft Windows Me";
  }
  // Versions 5.0 and 5.1 are the only ones above 4 with a name here; 5.2 or 6.0, for example,
  // falls through to the empty string.
  if (platformId == VER_PLATFORM_WIN32_NT) {
    if (major <= 4) return L"Microsoft Windows NT";
    if (major == 5 && minor == 0) return L"Microsoft Windows 2000";
    if (major == 5 && minor == 1) return L"Microsoft Windows XP";
  }
  return std::wstring();
}

// Any '/' takes precedence, even when a '\' comes later. "C:\app\bin\x.exe" gives "C:\app\bin",
// while "C:/app\x.exe" gives "C:".
std::wstring CSystem::DirectoryOf(const std::wstring& path) {
  size_t separator = path.rfind(L'/');
  if (separator == std::wstring::npos) separator = path.rfind(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

int32_t CSystem::Open(const std::wstring& fileName, const char* mode) {
  auto record = std::make_shared<FileSystemAttribute>();
  FILE* file = std::fopen(utf8Name(fileName).c_str(), mode);
  if (!file) return 0;
  // The number is taken only after fopen succeeds, so failures use none up: a success, a failure
  // and another success return 1, 0 and 2.
  record->handle = m_nextHandle++;
  record->file = file;
  m_files[record->handle] = record;
  return record->handle;
}

int32_t CSystem::OpenWriteBinary(const std::wstring& fileName) { return Open(fileName, "wb"); }
int32_t CSystem::OpenWriteText(const std::wstring& fileName) { return Open(fileName, "wt"); }
int32_t CSystem::OpenAppendBinary(const std::wstring& fileName) { return Open(fileName, "ab"); }
int32_t CSystem::OpenAppendText(const std::wstring& fileName) { return Open(fileName, "at"); }

FILE* CSystem::Find(int32_t handle) const {
  auto found = m_files.find(handle);
  return found == m_files.end() ? nullptr : found->second->file;
}

// fputs adds no newline, so the caller must include any line end in the text.
bool CSystem::WriteString(const char* text, int32_t handle) {
  FILE* file = Find(handle);
  if (!file || !text) return false;
  return std::fputs(text, file) != EOF;
}

bool CSystem::Flush(int32_t handle) {
  FILE* file = Find(handle);
  return file && std::fflush(file) == 0;
}

bool CSystem::Close(int32_t handle) {
  FILE* file = Find(handle);
  if (!file) return false;
  int result = std::fclose(file);
  // The record goes whatever fclose returned, because the stream may not be used again after that
  // call.
  m_files.erase(handle);
  return result == 0;
}

}  // namespace qor
