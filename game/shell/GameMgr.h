// The one application manager: run state, mouse and key state, the scene
// manager, and the crash-dump handler. The window procedure and WinMain
// reach the game only through it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "CMiniDump.h"
#include "RenderDevice.h"
#include "SceneMgr.h"

class GameMgr : public CMiniDump {
 public:
  enum RunState : uint16_t { kLoadPending = 0, kTerminated = 1, kRunning = 4 };

  GameMgr();
  ~GameMgr() override;
  bool OnException() override;

  bool Initialize();
  bool Terminate();
  bool Update(RenderDevice* device);
  bool Draw(RenderDevice* device);
  bool RenderText(RenderDevice* device);
  bool FrameHook() { return true; }
  bool SetMousePos(uint16_t x, uint16_t y);
  bool SetMouseButton(uint8_t left, uint8_t right);
  bool SetKeyState(uint8_t held);
  bool InputChar(char code);
  bool InputBackspace();
  bool InputEnter();

  RenderDevice* device;
  uint16_t runState;
  uint16_t mouseX = 0, mouseY = 0;
  uint8_t left = 0, right = 0;
  uint8_t keyHeld = 0;
  SceneMgr scene;
};

// The integer in decimal, right-aligned in at least width characters and
// padded with '0' (precision concerns floating values only).
std::string FormatNumber(long value, int precision, int width);
// "\dump_YYYYMMDDhhmmss.dmp" for the given local time.
std::string DumpName(const SYSTEMTIME& time);
