// The USER32 stand-in's queue order for real input, on a private X server (the
// keyboard focus is the server's, so no other test may move it): keys typed
// with XTEST, the focus moved and the window unmapped as a window manager
// does when it minimises one, all through xdotool.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "x_server.h"

namespace {

constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | 0x8;
constexpr DWORD kInputWaitMs = 5000;
constexpr const char* kClass = "INPUTTEST";

// One X server for the whole program, named in DISPLAY before the first
// window opens the display (and for xdotool).
class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start()) << "Xvfb did not start";
    setenv("DISPLAY", m_server.Name().c_str(), 1);
  }

 private:
  testkit::XServer m_server;
};

const auto* const g_display = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

using Message = std::pair<UINT, WPARAM>;
std::vector<MSG> g_messages;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_messages.push_back(MSG{window, message, wParam, lParam, 0, {}});
  return DefWindowProcA(window, message, wParam, lParam);
}

// Runs xdotool on the private display; the first line it printed.
std::string xdotool(const std::string& arguments) {
  std::string line;
  if (FILE* out = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, out)) line = buffer;
    pclose(out);
  }
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

bool Saw(HWND target, UINT message, WPARAM wParam) {
  for (const MSG& m : g_messages)
    if (m.hwnd == target && m.message == message && m.wParam == wParam) return true;
  return false;
}

// The messages of these kinds that reached the window, in order.
std::vector<Message> Seen(HWND target, std::initializer_list<UINT> kinds) {
  std::vector<Message> seen;
  for (const MSG& m : g_messages)
    for (UINT kind : kinds)
      if (m.hwnd == target && m.message == kind) seen.emplace_back(m.message, m.wParam);
  return seen;
}

// Takes and dispatches messages as the game's loop does until `done`, then
// those already due as well; false when `done` did not come in time.
bool Pump(const std::function<bool()>& done) {
  DWORD start = GetTickCount();
  MSG m;
  bool met = false;
  while (!(met = done()) && GetTickCount() - start < kInputWaitMs) {
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    } else {
      Sleep(1);
    }
  }
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return met;
}

// A shown window and its X window, focused on the server.
struct ShownWindow {
  HWND window = nullptr;
  std::string xid;
};

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExA(&wc), 0);
    m_main = Show("INPUT MAIN", 40);
    ASSERT_FALSE(m_main.xid.empty()) << "the window did not appear on the X server";
    ASSERT_TRUE(Focus(m_main));
  }
  void TearDown() override {
    for (const ShownWindow& w : m_shown) DestroyWindow(w.window);
    UnregisterClassA(kClass, nullptr);
  }

  ShownWindow Show(const char* caption, int x) {
    RECT outer{0, 0, 320, 240};
    AdjustWindowRect(&outer, kStyle, FALSE);
    ShownWindow w;
    w.window = CreateWindowExA(0, kClass, caption, kStyle, x, 30, outer.right - outer.left, outer.bottom - outer.top,
                               nullptr, nullptr, nullptr, nullptr);
    if (!w.window) return w;
    m_shown.push_back(w);
    ShowWindow(w.window, SW_SHOWDEFAULT);
    // xdotool ends with an X error when a window it lists vanishes before it
    // asks about it (SDL may replace a window while it opens), so ask again.
    const DWORD start = GetTickCount();
    for (;;) {
      w.xid = xdotool(std::string("search --onlyvisible --name '^") + caption + "$'");
      if (!w.xid.empty() || GetTickCount() - start >= kInputWaitMs) break;
      Sleep(20);
    }
    return w;
  }
  // Gives the window the keyboard focus and waits until it hears of it.
  static bool Focus(const ShownWindow& w) {
    g_messages.clear();
    xdotool("windowfocus --sync " + w.xid);
    return Pump([&w] { return Saw(w.window, WM_ACTIVATE, WA_ACTIVE); });
  }

  ShownWindow m_main;
  std::vector<ShownWindow> m_shown;
};

// A name typed a, Backspace, b must lose the a: each WM_CHAR is taken right
// after its key-down, before the next key's messages.
TEST_F(WindowInput, EachCharacterFollowsTheKeyDownThatTypedIt) {
  g_messages.clear();
  xdotool("key --delay 0 a BackSpace b");  // all of it reaches the queue in one pump
  ASSERT_TRUE(Pump([this] { return Saw(m_main.window, WM_KEYUP, 'B'); }));
  std::vector<Message> expected{{WM_KEYDOWN, 'A'},     {WM_CHAR, 'a'}, {WM_KEYUP, 'A'},
                                {WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8},   {WM_KEYUP, VK_BACK},
                                {WM_KEYDOWN, 'B'},     {WM_CHAR, 'b'}, {WM_KEYUP, 'B'}};
  EXPECT_EQ(Seen(m_main.window, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), expected);
}

// Minimising deactivates the window first and once, whichever of the two SDL
// reports first: a WM_ACTIVATE after the minimised WM_SIZE would let the game
// run its frames on while minimised.
struct MinimiseCase {
  const char* name;
  bool focusElsewhereFirst;  // else the focused window is unmapped: SDL says minimised, then focus lost
};

class MinimiseOrder : public WindowInput, public ::testing::WithParamInterface<MinimiseCase> {};

TEST_P(MinimiseOrder, DeactivationComesOnceBeforeTheMinimisedSize) {
  if (GetParam().focusElsewhereFirst) {
    ShownWindow other = Show("INPUT OTHER", 400);
    ASSERT_FALSE(other.xid.empty());
    ASSERT_TRUE(Focus(other));
    ASSERT_TRUE(Pump([this] { return Saw(m_main.window, WM_ACTIVATE, WA_INACTIVE); }));
  }
  g_messages.clear();
  xdotool("windowunmap --sync " + m_main.xid);
  ASSERT_TRUE(Pump([this] { return Saw(m_main.window, WM_SIZE, SIZE_MINIMIZED); }));
  std::vector<Message> expected{{WM_SIZE, SIZE_MINIMIZED}};
  if (!GetParam().focusElsewhereFirst) expected.insert(expected.begin(), {WM_ACTIVATE, WA_INACTIVE});
  EXPECT_EQ(Seen(m_main.window, {WM_ACTIVATE, WM_SIZE}), expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, MinimiseOrder,
                         ::testing::Values(MinimiseCase{"FocusedWindowUnmapped", false},
                                           MinimiseCase{"FocusMovedAwayThenUnmapped", true}),
                         [](const ::testing::TestParamInfo<MinimiseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
