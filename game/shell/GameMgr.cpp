/*
 * Passes input and frame calls on to the scene and decides by run state which of them take effect.
 * Initialize asks for a load, the next Update performs it and switches to running, and Terminate
 * releases the scene. Drawing and text happen only while running, whereas input reaches the scene
 * in every state.
 */
#include "GameMgr.h"

#include <cstdio>

GameMgr::GameMgr() : device(nullptr), runState(kLoadPending) {}

GameMgr::~GameMgr() { Restore(); }

std::string FormatNumber(long value, int, int width) {
  char text[32];
  // The width is a minimum: 7 with width 2 gives "07", while 123 with width 2 stays "123".
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return text;
}

std::string DumpName(const SYSTEMTIME& time) {
  return "\\dump_" + FormatNumber(time.wYear, 0, 4) + FormatNumber(time.wMonth, 0, 2) + FormatNumber(time.wDay, 0, 2) +
         FormatNumber(time.wHour, 0, 2) + FormatNumber(time.wMinute, 0, 2) + FormatNumber(time.wSecond, 0, 2) + ".dmp";
}

// The name starts with a backslash, the root of the current drive, where an
// ordinary user may not write and the dump would be lost; the file goes into
// the working directory (the game's folder) instead.
bool GameMgr::OnException() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string name = DumpName(now);
  WriteDump(name.c_str() + 1);
  // True even when the dump could not be written, so the process ends either way.
  return true;
}

bool GameMgr::Initialize() {
  runState = kLoadPending;
  keyHeld = 0;
  return true;
}

bool GameMgr::Terminate() {
  runState = kTerminated;
  scene.Release();
  return true;
}

bool GameMgr::Update(RenderDevice* renderDevice) {
  switch (runState) {
    case kLoadPending:
      // Loading takes up this whole call, and the scene's own Update first runs on the next one.
      // Draw in the same frame already finds the running state and draws the scene, so Load must
      // leave it ready for drawing.
      scene.Init();
      scene.Load(renderDevice);
      runState = kRunning;
      break;
    case kTerminated:
      // Terminate has already released the scene, so Release is repeated on each Update in this
      // state.
      scene.Release();
      break;
    case kRunning:
      scene.Update(renderDevice);
      break;
    default:
      break;
  }
  return true;
}

bool GameMgr::Draw(RenderDevice* renderDevice) {
  if (runState == kRunning) scene.Draw(renderDevice);
  return true;
}

bool GameMgr::RenderText(RenderDevice* renderDevice) {
  if (runState == kRunning) scene.RenderText(renderDevice);
  return true;
}

bool GameMgr::SetMousePos(uint16_t x, uint16_t y) {
  mouseX = x;
  mouseY = y;
  scene.SetMousePos(x, y);
  return true;
}

bool GameMgr::SetMouseButton(uint8_t l, uint8_t r) {
  left = l;
  right = r;
  scene.SetMouseButton(l, r);
  return true;
}

bool GameMgr::SetKeyState(uint8_t held) {
  keyHeld = held;
  scene.SetKeyState(held);
  return true;
}

bool GameMgr::InputChar(char code) { return scene.InputChar(code); }

bool GameMgr::InputBackspace() { return scene.InputBackspace(); }

bool GameMgr::InputEnter() { return scene.InputEnter(); }
