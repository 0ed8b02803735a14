// The game brought up in the calling program's own process the way its entry point
// does it (window, device, GameMgr, the message loop that paints when idle),
// from a fresh copy of the game's folder, so that frames can be timed one by
// one and the game's state watched.
#pragma once
#include <windows.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GameGlobals.h"
#include "RenderDevice.h"
#include "WndProc.h"

namespace testkit {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A copy of DAT/ (without a best-time file or an archive left by an earlier
// start) and SND/ in a temporary folder, made the current directory: the
// game finds its data at ./DAT and ./SND.
inline fs::path EnterGameCopy(const char* name) {
  const fs::path game(GAME_DIR);
  const fs::path copy = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const char* data : {"DAT", "SND"}) fs::copy(game / data, copy / data, fs::copy_options::recursive);
  fs::remove(copy / "DAT" / "ADV.PAK");
  fs::remove(copy / "DAT" / "DAT.PAK");
  fs::current_path(copy);
  return copy;
}

inline void LeaveGameCopy(const fs::path& copy) {
  fs::current_path(fs::temp_directory_path());
  std::error_code ignored;
  fs::remove_all(copy, ignored);
}

// Window and device as the entry point makes them; false when there is no display.
inline bool OpenGame() {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_CLASSDC;
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "GAME";
  RegisterClassExA(&windowClass);
  RECT outer{0, 0, 640, 480};
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  AdjustWindowRect(&outer, style, FALSE);
  HWND window = CreateWindowExA(0, "GAME", " VELTRAMOS!!", style, 0, 0, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return false;
  g_renderDevice.window = window;
  g_renderDevice.width = 640;
  g_renderDevice.height = 480;
  g_renderDevice.windowed = true;
  g_renderDevice.shaderPath = 0;
  if (!g_renderDevice.Initialize()) return false;
  g_gameMgr.Initialize();
  g_gameMgr.device = &g_renderDevice;
  ShowWindow(window, SW_SHOWDEFAULT);
  return true;
}

inline void CloseGame() {
  g_gameMgr.Terminate();
  g_renderDevice.Terminate();
  UnregisterClassA("GAME", GetModuleHandleA(nullptr));
}

// Takes the waiting messages; true when none was waiting.
inline bool PumpMessages() {
  MSG message;
  bool idle = true;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
    idle = false;
  }
  return idle;
}

// One frame of the game, as an idle WM_PAINT runs it.
inline void GameFrame() { RunFrame(g_gameMgr, g_renderDevice); }

// Runs game frames until `done` holds or `seconds` pass; false on time-out.
inline bool FramesUntil(const std::function<bool()>& done, double seconds) {
  const auto start = Clock::now();
  while (!done()) {
    if (Seconds(start) > seconds) return false;
    PumpMessages();
    GameFrame();
  }
  return true;
}

inline SceneMgr& Scene() { return g_gameMgr.scene; }

// A key press and release, as the window procedure hands them over.
inline void PressKey() {
  g_gameMgr.SetKeyState(1);
  g_gameMgr.SetKeyState(0);
}

}  // namespace testkit
