// The screen's device context and size, system parameters (sticky keys) and
// the display mode (the wide enumerations live with the kernel's display
// facts, kernel_display.cpp). Sticky keys and the display mode are records kept in this
// process: the game may set them freely, the desktop's own settings stay.
#include "user_state.h"

#include <cstring>

namespace {

constexpr DWORD kFallbackWidth = 640;
constexpr DWORD kFallbackHeight = 480;
constexpr DWORD kBitsPerPixel = 32;
// Only the address of this constant matters: it serves as the one screen DC handle, compared and
// never read through.
constexpr int kScreenDcToken = 1;

struct DisplayRecord {
  STICKYKEYS sticky{sizeof(STICKYKEYS), SKF_DEFAULT_FLAGS};
  bool fullScreenMode = false;  // a CDS_FULLSCREEN mode is in force
  DEVMODEA mode{};
};

DisplayRecord& record() {
  static DisplayRecord display;
  return display;
}

HDC screenDc() { return reinterpret_cast<HDC>(const_cast<int*>(&kScreenDcToken)); }

// The fallbacks are stored first, so all three outputs are valid even when video cannot start or
// SDL reports no mode. A refresh rate of 0 means SDL does not know it, and 60 stays.
void desktopSize(DWORD* width, DWORD* height, DWORD* refresh) {
  *width = kFallbackWidth;
  *height = kFallbackHeight;
  *refresh = 60;
  SDL_DisplayMode mode;
  if (user32::startVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = static_cast<DWORD>(mode.w);
    *height = static_cast<DWORD>(mode.h);
    if (mode.refresh_rate > 0) *refresh = static_cast<DWORD>(mode.refresh_rate);
  }
}

// Starts from the desktop's size and lets a recorded full-screen mode override it, but only in the
// dimensions its dmFields marks as set. With a 1920x1080 desktop and a recorded 800x600, the
// result is 800x600 at the desktop's refresh rate. Members not assigned here keep the caller's
// values.
template <typename Mode>
void fillMode(Mode* mode) {
  DWORD width, height, refresh;
  desktopSize(&width, &height, &refresh);
  const DisplayRecord& r = record();
  if (r.fullScreenMode) {
    if (r.mode.dmFields & DM_PELSWIDTH) width = r.mode.dmPelsWidth;
    if (r.mode.dmFields & DM_PELSHEIGHT) height = r.mode.dmPelsHeight;
  }
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode->dmBitsPerPel = kBitsPerPixel;
  mode->dmPelsWidth = width;
  mode->dmPelsHeight = height;
  mode->dmDisplayFrequency = refresh;
}

}  // namespace

HDC GetDC(HWND window) { return window ? nullptr : screenDc(); }

int ReleaseDC(HWND, HDC dc) { return dc == screenDc() ? 1 : 0; }

// Sizes come straight from the desktop; a mode recorded by ChangeDisplaySettingsA shows up in
// fillMode, not here.
int GetDeviceCaps(HDC dc, int index) {
  if (dc != screenDc()) return 0;
  DWORD width, height, refresh;
  desktopSize(&width, &height, &refresh);
  switch (index) {
    case HORZRES:
      return static_cast<int>(width);
    case VERTRES:
      return static_cast<int>(height);
    case BITSPIXEL:
      return static_cast<int>(kBitsPerPixel);
    default:
      return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT) {
  auto* sticky = static_cast<STICKYKEYS*>(data);
  // Both supported actions take a STICKYKEYS, so the size check comes before the switch and guards
  // the access through the cast pointer.
  if (!sticky || param != sizeof(STICKYKEYS)) return FALSE;
  switch (action) {
    case SPI_GETSTICKYKEYS:
      sticky->dwFlags = record().sticky.dwFlags;
      return TRUE;
    case SPI_SETSTICKYKEYS:
      record().sticky.dwFlags = sticky->dwFlags;
      return TRUE;
    default:
      return FALSE;
  }
}

// A null mode drops the recorded one, and CDS_TEST answers without touching the record. A mode
// given without CDS_FULLSCREEN is stored but also clears fullScreenMode, so fillMode goes on
// reporting the desktop size.
LONG ChangeDisplaySettingsA(LPDEVMODEA mode, DWORD flags) {
  DisplayRecord& r = record();
  if (!mode) {
    r.fullScreenMode = false;  // back to the registry mode
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  r.mode = *mode;
  r.fullScreenMode = (flags & CDS_FULLSCREEN) != 0;
  return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeNumber, LPDEVMODEA mode) {
  // Mode 0 is the only numbered mode, so a caller counting upwards stops at 1. The current and
  // registry settings get the same answer as mode 0.
  if (!mode || (modeNumber != ENUM_CURRENT_SETTINGS && modeNumber != ENUM_REGISTRY_SETTINGS && modeNumber != 0))
    return FALSE;
  fillMode(mode);
  return TRUE;
}
