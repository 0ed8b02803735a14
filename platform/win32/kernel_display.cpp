// Display facts for the system information, from the kernel's DRM nodes in
// /sys, so that no windowing library is needed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fstream>
#include <string>

namespace {

constexpr const char* kDrmClassPath = "/sys/class/drm";
constexpr const wchar_t* kPrimaryDisplayName = L"\\\\.\\DISPLAY1";

// Copies UTF-8 text into a fixed wide field, cut to fit and always terminated.
void copyWide(WCHAR* field, size_t capacity, const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  int count =
      text.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], int(wide.size()));
  size_t kept = count > 0 ? size_t(count) : 0;
  if (kept > capacity - 1) kept = capacity - 1;
  std::wmemcpy(field, wide.data(), kept);
  field[kept] = L'\0';
}

std::string readFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The first DRM connector that reports a connected display, and its card.
struct DrmDisplay {
  std::string connector;  // e.g. card0-HDMI-A-1
  std::string card;       // e.g. card0
};

bool findConnectedDisplay(DrmDisplay* found) {
  DIR* dir = opendir(kDrmClassPath);
  if (!dir) return false;
  bool ok = false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    size_t dash = name.find('-');
    if (name.compare(0, 4, "card") != 0 || dash == std::string::npos) continue;
    if (readFirstLine(std::string(kDrmClassPath) + "/" + name + "/status") != "connected") continue;
    found->connector = name;
    found->card = name.substr(0, dash);
    ok = true;
    break;
  }
  closedir(dir);
  return ok;
}

// The kernel driver behind a card, e.g. "i915" or "amdgpu".
std::string driverName(const std::string& card) {
  std::ifstream in(std::string(kDrmClassPath) + "/" + card + "/device/uevent");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 7, "DRIVER=") == 0) return line.substr(7);
  }
  return "Display adapter";
}

}  // namespace

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD deviceIndex, PDISPLAY_DEVICEW displayDevice, DWORD) {
  DrmDisplay display;
  if (device != nullptr || deviceIndex != 0 || displayDevice == nullptr || !findConnectedDisplay(&display)) {
    return FALSE;
  }
  DWORD cb = displayDevice->cb;
  std::memset(displayDevice, 0, sizeof *displayDevice);
  displayDevice->cb = cb;
  std::wcsncpy(displayDevice->DeviceName, kPrimaryDisplayName, 31);
  copyWide(displayDevice->DeviceString, 128, driverName(display.card));
  copyWide(displayDevice->DeviceID, 128, display.connector);
  displayDevice->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  return TRUE;
}

// The connector's preferred mode; /sys does not give the refresh rate, so it
// reads 1, Windows's value for "the hardware's default rate".
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, LPDEVMODEW mode) {
  DrmDisplay display;
  if (mode == nullptr || modeNumber != ENUM_CURRENT_SETTINGS || !findConnectedDisplay(&display)) return FALSE;
  unsigned width = 0, height = 0;
  std::string preferred = readFirstLine(std::string(kDrmClassPath) + "/" + display.connector + "/modes");
  if (std::sscanf(preferred.c_str(), "%ux%u", &width, &height) != 2) return FALSE;
  WORD size = mode->dmSize;
  WORD extra = mode->dmDriverExtra;
  std::memset(mode, 0, sizeof *mode);
  mode->dmSize = size;
  mode->dmDriverExtra = extra;
  std::wcsncpy(mode->dmDeviceName, kPrimaryDisplayName, CCHDEVICENAME - 1);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode->dmBitsPerPel = 32;
  mode->dmPelsWidth = width;
  mode->dmPelsHeight = height;
  mode->dmDisplayFrequency = 1;
  return TRUE;
}
