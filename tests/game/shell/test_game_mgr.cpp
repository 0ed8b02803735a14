// GameMgr: run states, the input it stores, and the dump file's name.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include "GameGlobals.h"
#include "RenderDevice.h"
#include "WndProc.h"

namespace {

// Checks the dump file name built from a fixed time, the idle state after Initialize, and the
// input that WndProc stores in the global game object. Tests that read or change g_gameMgr call
// Initialize first, since the object is shared and keeps what an earlier test left in it. Messages
// are passed straight to WndProc with a null window, so no message loop takes part.
TEST(DumpName, BuildsTheNameFromTheLocalTime) {
  SYSTEMTIME t{};
  t.wYear = 2024;
  t.wMonth = 3;
  t.wDay = 7;
  t.wHour = 8;
  t.wMinute = 9;
  t.wSecond = 10;
  EXPECT_EQ(DumpName(t), "\\dump_20240307080910.dmp");
  // The last argument is a minimum width: 7 is padded to two digits, while 12345 keeps all five
  // digits at width 4.
  EXPECT_EQ(FormatNumber(7, 0, 2), "07");
  EXPECT_EQ(FormatNumber(12345, 0, 4), "12345");
}

TEST(GameMgr, BeforeTheFirstUpdateNothingIsDrawnOrWritten) {
  GameMgr& game = g_gameMgr;
  game.Initialize();
  EXPECT_EQ(game.runState, GameMgr::kLoadPending);
  EXPECT_TRUE(game.Draw(nullptr));
  EXPECT_TRUE(game.RenderText(nullptr));
}

TEST(WndProc, DrivesTheGlobalGameMgr) {
  GameMgr& game = g_gameMgr;
  game.Initialize();
  WndProc(nullptr, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 6));
  WndProc(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(7, 8));
  EXPECT_EQ(game.left, 1);
  EXPECT_EQ(game.right, 1);
  EXPECT_EQ(game.mouseX, 7);
  EXPECT_EQ(game.mouseY, 8);
  // The scene is given the same position.
  EXPECT_EQ(game.scene.mouseX, 7);
  EXPECT_EQ(game.scene.mouseY, 8);
  WndProc(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(9, 10));
  EXPECT_EQ(game.left, 0);
  EXPECT_EQ(game.right, 1);
  // A move alone stores nothing, so the position stays where the left button was released.
  WndProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
  EXPECT_EQ(game.mouseX, 9);
  WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(game.keyHeld, 0);
  WndProc(nullptr, WM_KEYDOWN, 'Z', 0);
  EXPECT_EQ(game.keyHeld, 1);
  WndProc(nullptr, WM_KEYUP, 'Z', 0);
  EXPECT_EQ(game.keyHeld, 0);
  // Painting with no device up runs no frame.
  EXPECT_EQ(g_renderDevice.active, 0);
  WndProc(nullptr, WM_PAINT, 0, 0);
  EXPECT_EQ(game.runState, GameMgr::kLoadPending);
}

TEST(Application, StartTimeIsTakenBeforeMain) {
  EXPECT_LE(g_application.startTime, timeGetTime());
  EXPECT_EQ(g_application.window, nullptr);
}

}  // namespace
