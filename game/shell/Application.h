// The application object: the start time (taken by its static initialiser)
// and the main window. Nothing reads its fields.
#pragma once
#include <windows.h>

class Application {
 public:
  Application();
  ~Application() {}
  // Called by WinMain after storing the window and after releasing the device.
  bool Hook() { return true; }

  DWORD startTime;
  HWND window = nullptr;
};
