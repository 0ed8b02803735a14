// USER32: window classes, windows, the message queue, timers, cursors, icons,
// system parameters and display settings. The Linux stand-in runs windows on
// SDL2; sticky keys and display modes are kept in the process and never change
// the desktop's own settings.
#pragma once
#include "windef.h"

// What wParam and lParam mean depends on the message; both are pointer-sized, so they can carry an
// address as well as a number.
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

typedef struct tagWNDCLASSEXA {
  // On Windows the caller sets this to sizeof(WNDCLASSEXA) before registering, as the size tells
  // the record's version.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

// A resource number travels in a pointer parameter: 32512 becomes the address 0x7F00.
// IS_INTRESOURCE recognises it because nothing is left above the low 16 bits, so such a value must
// not be read as a string. A null pointer passes that test too.
#define MAKEINTRESOURCEA(id) ((LPSTR)((ULONG_PTR)((WORD)(id))))
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// The same number as IDC_ARROW; whether it means an icon or a cursor depends on the load function
// it is given to.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040

// Window styles.
#define WS_OVERLAPPED 0x00000000L
// With a 64-bit long this constant is positive; converting it to the DWORD style parameter keeps
// the bit.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// This is WS_BORDER and WS_DLGFRAME together, so a test for a caption must compare the masked
// value with WS_CAPTION; a nonzero result may come from a border alone.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
// The smallest int, which no sensible position or size uses.
#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// On Windows this message ends the message loop and is not delivered to a window procedure;
// PostQuitMessage is the way to raise it.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
// Private messages of the program start here, above the system messages listed before it.
#define WM_USER 0x0400

// WM_ACTIVATE's wParam.
#define WA_INACTIVE 0
// Both activating values are nonzero, so code that only asks whether the window is active compares
// with WA_INACTIVE. On Windows the value is in the low word of wParam, and the high word tells
// whether the window is minimized.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE's wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SETCURSOR's hit-test code (low word of lParam).
#define HTCLIENT 1

// WM_SYSCOMMAND's wParam.
#define SC_SIZE 0xF000
// Windows uses the low four bits of wParam itself, so mask with 0xFFF0 before comparing: 0xF012 &
// 0xFFF0 is 0xF010, SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

// Virtual-key codes.
#define VK_LBUTTON 0x01
// Letter and digit keys have no names here because their codes are the ASCII values of 'A' to 'Z'
// and '0' to '9'.
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// The keypad digits are consecutive, so digit 7 is VK_NUMPAD0 + 7 = 0x67; VK_MULTIPLY follows
// directly after digit 9.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function keys are consecutive as well: F5 is VK_F1 + 4 = 0x74.
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_F12 0x7B
// Which characters the OEM keys produce depends on the keyboard layout; typed text is better taken
// from WM_CHAR.
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// PeekMessage flags.
#define PM_NOREMOVE 0x0000
// Without this flag the message stays queued and the next peek finds it again.
#define PM_REMOVE 0x0001

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// On Windows the window procedure already receives WM_CREATE during this call, before the caller
// has the returned handle.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL IsWindowVisible(HWND window);
// Takes the wanted client area and turns it into the outer window rectangle, so left and top can
// become negative; the window's size is right - left by bottom - top.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
int GetWindowTextA(HWND window, LPSTR text, int maxCount);
BOOL SetForegroundWindow(HWND window);
HWND GetDesktopWindow(void);
HWND GetForegroundWindow(void);

// Returns at once, with FALSE when nothing is queued, which suits a loop that also draws frames. A
// filter range of 0 to 0 lets every message through.
BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
// Blocks until a message arrives. On Windows it returns 0 for WM_QUIT and -1 on an error, so a
// plain truth test takes an error for a message.
BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
// Belongs before DispatchMessageA in the loop: it derives WM_CHAR from key presses, and without it
// no character messages arrive.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
// Delivers the message and returns the procedure's result, whereas PostMessageA only queues it and
// returns without waiting.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// For messages the window procedure leaves alone. On Windows its answer to WM_CLOSE is to destroy
// the window.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);
// The interval is in milliseconds. With a null function, Windows reports each tick as WM_TIMER
// with the id in wParam.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC function);
BOOL KillTimer(HWND window, UINT_PTR id);

// Icons and cursors: resources of the program by number (the files RES/<number>.ico
// and RES/<number>.cur beside it), or the stock ones.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
// Windows keeps a counter rather than a switch: the cursor shows while it is 0 or more, so hide
// and show calls must balance.
int ShowCursor(BOOL show);

// The screen's device context. Its capabilities (GetDeviceCaps with HORZRES,
// VERTRES, BITSPIXEL) are the screen's, which only the window system knows.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
#ifndef HORZRES
// The guard tests HORZRES alone, so a header that defines it first has to define the other two as
// well.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#endif
int GetDeviceCaps(HDC dc, int index);

// System parameters: only the sticky-keys record is kept.
typedef struct tagSTICKYKEYS {
  UINT cbSize;
  DWORD dwFlags;
} STICKYKEYS, *LPSTICKYKEYS;
#define SPI_GETSTICKYKEYS 0x003A
#define SPI_SETSTICKYKEYS 0x003B
// Absent from SKF_DEFAULT_FLAGS, which adds up to 0x3E: the feature is available but not switched
// on.
#define SKF_STICKYKEYSON 0x00000001
#define SKF_AVAILABLE 0x00000002
#define SKF_HOTKEYACTIVE 0x00000004
#define SKF_CONFIRMHOTKEY 0x00000008
#define SKF_HOTKEYSOUND 0x00000010
#define SKF_INDICATOR 0x00000020
// The flags a fresh session starts with, as a desktop's default setting.
#define SKF_DEFAULT_FLAGS (SKF_AVAILABLE | SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY | SKF_HOTKEYSOUND | SKF_INDICATOR)
// For both sticky-keys actions, data points to a STICKYKEYS with cbSize filled in. A program that
// changes the flags reads them first, so it can put them back.
BOOL SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni);

// Display settings: the mode is recorded in the process, never applied.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
typedef struct _POINTL {
  LONG x, y;
} POINTL;
typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  // Says which of the members below are meant, as a combination of DM_ bits; a width and height
  // alone are 0x00180000.
  DWORD dmFields;
  // Printer and display settings overlap here: eight shorts and the display members both take 16
  // bytes, so writing one group overwrites the other.
  union {
    struct {
      short dmOrientation, dmPaperSize, dmPaperLength, dmPaperWidth, dmScale, dmCopies, dmDefaultSource, dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor, dmDuplex, dmYResolution, dmTTOption, dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod, dmICMIntent, dmMediaType, dmDitherType, dmReserved1, dmReserved2;
  DWORD dmPanningWidth, dmPanningHeight;
} DEVMODEA, *LPDEVMODEA;

// Same members as DEVMODEA, but with a 32-bit WCHAR each name array takes 128 bytes instead of 32,
// so the offsets differ and one record cannot be cast to the other.
typedef struct _devicemodeW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  union {
    struct {
      short dmOrientation, dmPaperSize, dmPaperLength, dmPaperWidth, dmScale, dmCopies, dmDefaultSource, dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor, dmDuplex, dmYResolution, dmTTOption, dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod, dmICMIntent, dmMediaType, dmDitherType, dmReserved1, dmReserved2;
  DWORD dmPanningWidth, dmPanningHeight;
} DEVMODEW, *LPDEVMODEW;

#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L
#define CDS_UPDATEREGISTRY 0x00000001
#define CDS_TEST 0x00000002
#define CDS_FULLSCREEN 0x00000004
#define DISP_CHANGE_SUCCESSFUL 0
// Failures are negative and success is 0, so compare with DISP_CHANGE_SUCCESSFUL instead of
// testing for truth.
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
// The largest DWORD values, out of the way of real mode numbers, which count up from 0.
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

LONG ChangeDisplaySettingsA(LPDEVMODEA mode, DWORD flags);
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, LPDEVMODEA mode);
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, LPDEVMODEW mode);

typedef struct _DISPLAY_DEVICEW {
  // On Windows the caller sets this to sizeof(DISPLAY_DEVICEW) before the call.
  DWORD cb;
  WCHAR DeviceName[32];
  WCHAR DeviceString[128];
  DWORD StateFlags;
  WCHAR DeviceID[128];
  WCHAR DeviceKey[128];
} DISPLAY_DEVICEW, *PDISPLAY_DEVICEW;
#define DISPLAY_DEVICE_ATTACHED_TO_DESKTOP 0x00000001
#define DISPLAY_DEVICE_PRIMARY_DEVICE 0x00000004
// Devices are listed by raising deviceIndex from 0 until the call returns FALSE; the DeviceName
// found can then be passed to EnumDisplaySettingsW.
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD deviceIndex, PDISPLAY_DEVICEW displayDevice, DWORD flags);

// The program's entry point; the stand-in's main() calls it with the module,
// the command line and SW_SHOWDEFAULT, and exits with its result.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
