// Window classes and windows over SDL2. Every window is OpenGL-capable, so the
// Direct3D stand-in can draw into it. The frame is not SDL's to draw, so the
// outer size follows fixed classic frame metrics: a 3-pixel border and a
// 19-pixel caption for captioned windows.
#include "user_state.h"
#include "stderr_line.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr LONG kBorder = 3;
constexpr LONG kCaption = 19;
constexpr int kDesktopId = 1;
// SDL video drivers without a screen.
constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy", "evdev"};
// How often, and how far apart, a named display that refuses is tried.
constexpr int kDisplayAttempts = 3;
constexpr Uint32 kDisplayRetryMs = 200;
// The window surface the Direct3D stand-in asks for to draw into directly.
constexpr int kBackBufferColourBits = 8, kBackBufferDepthBits = 24, kBackBufferStencilBits = 8;

int desktopToken = kDesktopId;

bool hasFrame(DWORD style) { return (style & WS_CAPTION) != 0 || (style & WS_POPUP) == 0; }

// How far the client area sits inside the outer rectangle.
RECT frameOf(DWORD style) {
  if (!hasFrame(style)) return RECT{0, 0, 0, 0};
  LONG top = (style & WS_CAPTION) == WS_CAPTION ? kBorder + kCaption : kBorder;
  return RECT{kBorder, top, kBorder, kBorder};
}

// SDL's video drivers that show something on a screen, as a list for its
// driver hint: the headless ones run only when SDL_VIDEODRIVER names them, so
// a game without a display never runs on invisibly.
std::string screenDrivers() {
  // Without these the Wayland client library cannot find a compositor, and
  // trying it only prints its own error.
  const char* runtimeDir = SDL_getenv("XDG_RUNTIME_DIR");
  const char* waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
  bool waylandReachable =
      (runtimeDir && *runtimeDir) || SDL_getenv("WAYLAND_SOCKET") || (waylandDisplay && waylandDisplay[0] == '/');
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    bool headless = false;
    for (const char* h : kHeadlessDrivers) headless = headless || SDL_strcasecmp(name, h) == 0;
    if (headless || (!waylandReachable && SDL_strcasecmp(name, "wayland") == 0)) continue;
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

// One line naming the display that was tried (and SDL's reason when the
// environment chose the driver, since only then is that reason about it).
void reportNoDisplay(const char* askedDriver) {
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string tried = display && *display ? std::string("DISPLAY=") + display : "DISPLAY is not set";
  if (wayland && *wayland) tried += std::string(", WAYLAND_DISPLAY=") + wayland;
  if (askedDriver)
    platform::say("user32: no display could be opened (%s, SDL_VIDEODRIVER=%s): %s", tried.c_str(), askedDriver,
                  SDL_GetError());
  else if (display && *display)
    platform::say("user32: no display could be opened (%s): %s", tried.c_str(), SDL_GetError());
  else
    platform::say("user32: no display could be opened (%s)", tried.c_str());
}

}  // namespace

// SDL's video start opens D-Bus, whose library keeps allocations for the life
// of the process and is deliberately never shut down; LeakSanitizer (in
// sanitizer builds) is told that these are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace user32 {

UserState& state() {
  static UserState instance;
  return instance;
}

bool startVideo() {
  UserState& s = state();
  if (s.videoReady) return true;
  if (s.videoFailed) return false;  // said once; every later window fails the same way
  // Button releases outside the client area are not reported (no capture).
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool chosen = asked && *asked;
  std::string drivers = chosen ? asked : screenDrivers();
  // Overriding, so that an empty SDL_VIDEODRIVER does not bring back every driver.
  if (!chosen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  bool started = !drivers.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // A display that is named but busy (an X server taking many connections at
  // once refuses some) gets a few more tries before the game gives up on it.
  const char* display = SDL_getenv("DISPLAY");
  for (int attempt = 1; !started && !drivers.empty() && display && *display && attempt < kDisplayAttempts; ++attempt) {
    SDL_Delay(kDisplayRetryMs);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    s.videoFailed = true;
    reportNoDisplay(chosen ? asked : nullptr);
    return false;
  }
  s.videoReady = true;
  return true;
}

Window* fromHandle(HWND window) {
  for (Window* w : state().windows) {
    if (reinterpret_cast<HWND>(w) == window) return w;
  }
  return nullptr;
}

HWND handleOf(Window* window) { return reinterpret_cast<HWND>(window); }

Window* windowOfSdl(Uint32 sdlWindowId) {
  for (Window* w : state().windows) {
    if (w->sdl && SDL_GetWindowID(w->sdl) == sdlWindowId) return w;
  }
  return nullptr;
}

}  // namespace user32

SDL_Window* sdlWindowOf(HWND window) {
  user32::Window* w = user32::fromHandle(window);
  return w ? w->sdl : nullptr;
}

bool openDisplay() { return user32::startVideo(); }

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  auto& classes = user32::state().classes;
  if (classes.count(windowClass->lpszClassName)) return 0;
  user32::WindowClass& c = classes[windowClass->lpszClassName];
  c.name = windowClass->lpszClassName;
  c.style = windowClass->style;
  c.proc = windowClass->lpfnWndProc;
  c.instance = windowClass->hInstance;
  c.icon = windowClass->hIcon;
  c.cursor = windowClass->hCursor;
  return static_cast<ATOM>(classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  if (!className) return FALSE;
  auto& s = user32::state();
  for (user32::Window* w : s.windows) {
    if (w->className == className) return FALSE;  // still in use
  }
  return s.classes.erase(className) ? TRUE : FALSE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL) {
  if (!rect) return FALSE;
  RECT frame = frameOf(style);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
  return TRUE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND,
                     HMENU, HINSTANCE, LPVOID) {
  auto& s = user32::state();
  auto found = className ? s.classes.find(className) : s.classes.end();
  if (found == s.classes.end() || !user32::startVideo()) return nullptr;

  RECT frame = frameOf(style);
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  int clientW = width - frame.left - frame.right;
  int clientH = height - frame.top - frame.bottom;
  if (clientW < 1) clientW = 1;
  if (clientH < 1) clientH = 1;

  // A double-buffered surface with the Direct3D stand-in's back buffer
  // format (RGBA8, D24S8) lets it draw straight into the window; where the
  // driver has none, a plain colour surface, and the stand-in keeps its own.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (!hasFrame(style)) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* sdl = nullptr;
  for (bool backBufferFormat : {true, false}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (backBufferFormat) {
      SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kBackBufferColourBits);
      SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kBackBufferColourBits);
      SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kBackBufferColourBits);
      SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, kBackBufferColourBits);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kBackBufferDepthBits);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kBackBufferStencilBits);
    }
    sdl = SDL_CreateWindow(windowName ? windowName : "", x + frame.left, y + frame.top, clientW, clientH, flags);
    if (sdl) break;
  }
  if (!sdl) return nullptr;  // SDL_GetError() keeps the reason

  auto* w = new user32::Window;
  w->sdl = sdl;
  w->proc = found->second.proc;
  w->className = found->second.name;
  w->caption = windowName ? windowName : "";
  w->style = style;
  w->cursor = found->second.cursor;
  w->outer = RECT{x, y, x + width, y + height};
  w->client = RECT{x + frame.left, y + frame.top, x + frame.left + clientW, y + frame.top + clientH};
  s.windows.push_back(w);
  user32::applyIcon(w, found->second.icon);

  HWND handle = user32::handleOf(w);
  SendMessageA(handle, WM_CREATE, 0, 0);
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND window) {
  auto& s = user32::state();
  user32::Window* w = user32::fromHandle(window);
  if (!w) return FALSE;
  SendMessageA(window, WM_DESTROY, 0, 0);
  for (auto it = s.posted.begin(); it != s.posted.end();) {
    it = it->hwnd == window ? s.posted.erase(it) : it + 1;
  }
  if (s.foreground == window) s.foreground = nullptr;
  SDL_DestroyWindow(w->sdl);
  s.windows.erase(std::find(s.windows.begin(), s.windows.end(), w));
  delete w;
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  user32::Window* w = user32::fromHandle(window);
  if (!w) return FALSE;
  BOOL wasVisible = w->visible ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(w->sdl);
      w->visible = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      SDL_ShowWindow(w->sdl);
      SDL_MinimizeWindow(w->sdl);
      w->visible = true;
      break;
    default:
      SDL_ShowWindow(w->sdl);
      SDL_RaiseWindow(w->sdl);
      w->visible = true;
      w->invalid = true;
      if (!wasVisible) {
        // A top-level window that is shown becomes the active one.
        user32::state().foreground = window;
        SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
      }
      break;
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND window) {
  user32::Window* w = user32::fromHandle(window);
  if (!w) return FALSE;
  if (w->visible && w->invalid) SendMessageA(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL IsWindowVisible(HWND window) {
  user32::Window* w = user32::fromHandle(window);
  return w && w->visible ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  user32::Window* w = user32::fromHandle(window);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  user32::Window* w = user32::fromHandle(window);
  if (!w || !rect) return FALSE;
  *rect = w->outer;
  return TRUE;
}

int GetWindowTextA(HWND window, LPSTR text, int maxCount) {
  user32::Window* w = user32::fromHandle(window);
  if (!w || !text || maxCount <= 0) return 0;
  int count = static_cast<int>(std::min<size_t>(w->caption.size(), static_cast<size_t>(maxCount - 1)));
  std::memcpy(text, w->caption.data(), static_cast<size_t>(count));
  text[count] = '\0';
  return count;
}

HWND GetDesktopWindow(void) { return reinterpret_cast<HWND>(&desktopToken); }

HWND GetForegroundWindow(void) { return user32::state().foreground; }

// Handing the foreground to the desktop only forgets which window had it; the
// desktop's own focus is the window manager's business.
BOOL SetForegroundWindow(HWND window) {
  if (window == GetDesktopWindow()) {
    user32::state().foreground = nullptr;
    return TRUE;
  }
  user32::Window* w = user32::fromHandle(window);
  if (!w) return FALSE;
  SDL_RaiseWindow(w->sdl);
  user32::state().foreground = window;
  return TRUE;
}
