// The window procedure's message table, written over the game object and the
// device it drives so that the table itself can be exercised with a recording
// stand-in; WndProc runs it on the global GameMgr and RenderDevice.
#pragma once
#include <windows.h>

#include <cstdint>

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window-close path, shared by WM_CLOSE and WM_DESTROY.
inline void CloseGameWindow(HWND window) {
  KillTimer(window, 0);
  SetForegroundWindow(GetDesktopWindow());
  ChangeDisplaySettingsA(nullptr, 0);
  PostQuitMessage(0);
}

// One frame, while the device is active: the GDI text pass before the scene,
// then clear, scene, update, draw, the empty hook and present.
template <typename Game, typename Device>
void RunFrame(Game& game, Device& device) {
  game.RenderText(&device);
  device.Clear();
  device.BeginScene();
  game.Update(&device);
  game.Draw(&device);
  device.EndScene();
  game.FrameHook();
  device.Present();
}

// Characters the name entry never takes: the double quote, the apostrophe,
// the slash, the question mark, the backslash and the vertical bar.
inline bool IsAcceptedChar(signed char c) {
  if (c < 0x21 || c > 0x7E) return false;
  switch (c) {
    case '"':
    case '\'':
    case '/':
    case '?':
    case '\\':
    case '|':
      return false;
    default:
      return true;
  }
}

template <typename Game, typename Device>
LRESULT HandleGameMessage(Game& game, Device& device, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  uint16_t x = LOWORD(lParam), y = HIWORD(lParam);
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
      CloseGameWindow(window);
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) device.active = 0;
      break;
    case WM_ACTIVATE:
      device.active = 1;  // also on deactivation: the game keeps running behind other windows
      break;
    case WM_PAINT:
      if (device.active) RunFrame(game, device);
      break;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      break;
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) {
        game.SetKeyState(1);
        if (wParam == VK_BACK)
          game.InputBackspace();
        else if (wParam == VK_RETURN)
          game.InputEnter();
        else if (wParam == VK_SPACE)
          game.InputChar(' ');
      }
      break;
    case WM_KEYUP:
      game.SetKeyState(0);
      if (wParam == VK_ESCAPE) PostMessageA(window, WM_CLOSE, 0, 0);
      break;
    case WM_CHAR: {
      auto c = static_cast<signed char>(wParam & 0xFF);
      if (IsAcceptedChar(c)) game.InputChar(static_cast<char>(c));
      break;
    }
    case WM_SYSCOMMAND:
      // Exactly these values, without masking the low four bits.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      break;
    case WM_LBUTTONDOWN:
      game.SetMousePos(x, y);
      game.SetMouseButton(1, game.right);
      break;
    case WM_LBUTTONUP:
      game.SetMousePos(x, y);
      game.SetMouseButton(0, game.right);
      break;
    case WM_RBUTTONDOWN:
      game.SetMousePos(x, y);
      game.SetMouseButton(game.left, 1);
      break;
    case WM_RBUTTONUP:
      game.SetMousePos(x, y);
      game.SetMouseButton(game.left, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
