#include "GameGlobals.h"

#include <mmsystem.h>

#include "WndProc.h"

Application::Application() : startTime(timeGetTime()) {}

// One translation unit, so the order of construction is the order here.
Application g_application;
GameMgr g_gameMgr;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleGameMessage(g_gameMgr, g_renderDevice, window, message, wParam, lParam);
}
