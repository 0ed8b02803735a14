// The game's entry point: window class, centred window, timer, device
// bring-up, the message loop that paints whenever the queue is empty, and the
// shutdown.
#include <windows.h>

#include <cstdlib>
#include <ctime>

#include "GameGlobals.h"
#include "RenderDevice.h"
#include "WndProc.h"

namespace {

constexpr bool kWindowed = true;
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr const char* kClassName = "GAME";
constexpr const char* kCaption = " VELTRAMOS!!";
// CloseGameWindow kills the timer by the literal 0, so the two must change together.
constexpr UINT_PTR kTimerId = 0;
constexpr UINT kTimerPeriodMs = 33;
constexpr DWORD kStyleLowBit = 0x8;
constexpr WORD kIconResource = 119;
constexpr WORD kCursorResource = 102;

HANDLE g_idleThreads[2];
DWORD g_idleThreadIds[2];
DWORD g_savedStickyFlags;

DWORD WINAPI IdleThreadProc(LPVOID) { return 0; }

// Turns off the Sticky Keys shortcut, so that pressing Shift repeatedly does not bring up its
// prompt during play. The current flags are read first so that the user's other settings stay as
// they are.
void ClearStickyHotKey() {
  STICKYKEYS sticky{sizeof(STICKYKEYS), 0};
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &sticky, 0);
  sticky.dwFlags &= ~(SKF_AVAILABLE | SKF_HOTKEYACTIVE);
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &sticky, 0);
}

// Null returns the display to the mode stored in the registry. Otherwise the structure is filled
// in, and the screen is switched only when not windowed.
void SetDisplayMode(DEVMODEA* mode) {
  if (!mode) {
    ChangeDisplaySettingsA(nullptr, 0);
    return;
  }
  *mode = DEVMODEA{};
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmPelsWidth = kClientWidth;
  mode->dmPelsHeight = kClientHeight;
  mode->dmBitsPerPel = 32;
  if (kWindowed) {
    mode->dmFields = DM_BITSPERPEL;
  } else {
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    ChangeDisplaySettingsA(mode, CDS_FULLSCREEN);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  STICKYKEYS sticky{sizeof(STICKYKEYS), 0};
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &sticky, 0);
  // Must be saved before the first clearing, which overwrites the system setting; the shutdown
  // writes this value back.
  g_savedStickyFlags = sticky.dwFlags;
  ClearStickyHotKey();

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_CLASSDC;
  windowClass.lpfnWndProc = WndProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
  windowClass.hCursor = LoadCursorA(instance, MAKEINTRESOURCEA(kCursorResource));
  // Without a background brush Windows does not erase the client area before a frame is painted.
  windowClass.hbrBackground = nullptr;
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kClassName;
  windowClass.hIconSm = nullptr;
  RegisterClassExA(&windowClass);

  DEVMODEA mode;
  SetDisplayMode(&mode);

  HDC screen = GetDC(nullptr);
  // Centres the client size: on a 1920 x 1080 screen x is 960 - 320 = 640 and y is 540 - 240 =
  // 300.
  int x = GetDeviceCaps(screen, HORZRES) / 2 - kClientWidth / 2;
  int y = GetDeviceCaps(screen, VERTRES) / 2 - kClientHeight / 2;
  ReleaseDC(nullptr, screen);

  DWORD style;
  RECT outer{0, 0, kClientWidth, kClientHeight};
  if (kWindowed) {
    style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | kStyleLowBit;
  } else {
    style = WS_POPUP | WS_VISIBLE | kStyleLowBit;
    x = y = 0;
  }
  // Grows the rectangle outwards by the border and caption, so left and top turn negative. The
  // window size is therefore right - left by bottom - top, which leaves a client area of 640 x
  // 480.
  AdjustWindowRect(&outer, style, FALSE);
  HWND window = CreateWindowExA(0, kClassName, kCaption, style, x, y, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);

  SetTimer(window, kTimerId, kTimerPeriodMs, nullptr);
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  g_application.window = window;
  g_application.Hook();

  g_renderDevice.window = window;
  g_renderDevice.width = kClientWidth;
  g_renderDevice.height = kClientHeight;
  g_renderDevice.windowed = kWindowed;
  g_renderDevice.shaderPath = 0;
  // If the device cannot be brought up, the windowed game never shows its window and control goes
  // straight to the shutdown below.
  if (g_renderDevice.Initialize()) {
    // Game and device pointer are set before the window is shown, because showing and updating it
    // can call WndProc directly and run a first frame.
    g_gameMgr.Initialize();
    g_gameMgr.device = &g_renderDevice;

    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    for (int i = 0; i < 2; ++i)
      g_idleThreads[i] = CreateThread(nullptr, 0, IdleThreadProc, window, 0, &g_idleThreadIds[i]);

    MSG message{};
    // Ends on the WM_QUIT that CloseGameWindow posts. When the queue is empty the message keeps
    // its earlier contents, and the zeroed start value makes the first test valid.
    while (message.message != WM_QUIT) {
      // Repeated on every pass, so the shortcut stays off even if something turns it on while the
      // game runs.
      ClearStickyHotKey();
      if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      } else {
        // SendMessageA calls the window procedure directly and returns when the frame is done, so
        // queued input is handled between frames.
        SendMessageA(window, WM_PAINT, 0, 0);
      }
    }
  }

  for (HANDLE thread : g_idleThreads) TerminateThread(thread, 0);
  // The scene is released while the device still exists.
  g_gameMgr.Terminate();
  g_renderDevice.Terminate();
  g_application.Hook();
  UnregisterClassA(kClassName, instance);
  // CloseGameWindow does this too, but it has not run when the device failed to start.
  ChangeDisplaySettingsA(nullptr, 0);
  sticky.dwFlags = g_savedStickyFlags;
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &sticky, 0);
  return 0;
}
