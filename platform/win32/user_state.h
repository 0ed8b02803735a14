// USER32 stand-in's private state: window classes, windows, the posted-message
// queue and the timers, all used on the window thread only. The Direct3D
// stand-in reaches a window's SDL surface through user_video.h.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <SDL.h>

#include "user_video.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace user32 {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
};

struct Timer {
  UINT_PTR id;
  UINT period;
  DWORD due;
  TIMERPROC function;
};

struct Window {
  SDL_Window* sdl = nullptr;
  WNDPROC proc = nullptr;
  std::string className;
  std::string caption;
  DWORD style = 0;
  RECT outer{};   // screen rectangle of the whole window, frame included
  RECT client{};  // screen rectangle of the client area
  HCURSOR cursor = nullptr;
  bool visible = false;
  bool invalid = false;      // a WM_PAINT is due
  bool deactivated = false;  // WM_ACTIVATE(WA_INACTIVE) posted since the last activation
  std::vector<Timer> timers;
};

// A posted message; a key-down from the window system also carries the text
// typed with it, which TranslateMessage makes into its WM_CHAR messages.
struct QueuedMessage : MSG {
  std::string text;
};

struct UserState {
  bool videoReady = false;
  bool videoFailed = false;  // no display could be opened (and that was said)
  std::map<std::string, WindowClass> classes;
  std::vector<Window*> windows;
  std::deque<QueuedMessage> posted;
  std::string typed;  // text of the key-downs taken since the last translated one
  bool quitPosted = false;
  int quitCode = 0;
  HCURSOR currentCursor = nullptr;
  HWND foreground = nullptr;
};

UserState& state();
// Starts SDL's video part once; false when there is no display to open, which
// it says once on stderr.
bool startVideo();
Window* fromHandle(HWND window);
HWND handleOf(Window* window);
Window* windowOfSdl(Uint32 sdlWindowId);
// Moves pending SDL events into the posted-message queue.
void pumpEvents();
// Makes a cursor or icon visible on the window system.
void applyCursor(HCURSOR cursor);
void applyIcon(Window* window, HICON icon);

}  // namespace user32
