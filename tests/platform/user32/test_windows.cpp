// USER32 stand-in on a real X server: windows, frame metrics, the queue's
// order, painting, timers, and the records kept for sticky keys and the
// display mode.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the window calls and checks both what they return and which messages reach the window
// procedure. The fixture makes a hidden window whose procedure appends each message to g_seen;
// sent messages get there directly, while posted ones wait until a test takes them with
// PeekMessageA and dispatches them. SetUp empties the queue and then g_seen, so a test starts with
// a blank record. Two tests outside the fixture change settings and put them back before they end.
std::vector<UINT> g_seen;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  static constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | 0x8;

  void SetUp() override {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_CLASSDC;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "USERTEST";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // AdjustWindowRect grows the wanted client area to the outer rectangle, whose left and top may
    // fall below zero, so the window's size is taken as differences.
    RECT outer{0, 0, 640, 480};
    AdjustWindowRect(&outer, kStyle, FALSE);
    m_window = CreateWindowExA(0, "USERTEST", " CAPTION!!", kStyle, 40, 30, outer.right - outer.left,
                               outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    // Dispatching a paint adds to g_seen, so the queue is drained before the record is cleared.
    drain();
    g_seen.clear();
  }
  void TearDown() override {
    DestroyWindow(m_window);
    // A class can be unregistered only when none of its windows is left, so this also checks that
    // the window is really gone.
    EXPECT_TRUE(UnregisterClassA("USERTEST", nullptr));
  }
  // Discards what is queued but dispatches paints: WM_PAINT comes back until the window is
  // validated, which default processing does, and without that the loop might not end.
  void drain() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_PAINT) DispatchMessageA(&m);
    }
  }

  HWND m_window = nullptr;
};

TEST_F(WindowTest, CaptionAndClientAreaAreKept) {
  char caption[32];
  EXPECT_EQ(GetWindowTextA(m_window, caption, sizeof caption), 10);
  EXPECT_STREQ(caption, " CAPTION!!");
  RECT client, outer;
  GetClientRect(m_window, &client);
  GetWindowRect(m_window, &outer);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  // Frame, caption and border around the client area.
  EXPECT_GT(outer.right - outer.left, 640);
  // Half the extra width is one side border. If the window is 646 wide, that is 3, and the height
  // must be more than 483, which a caption provides.
  EXPECT_GT(outer.bottom - outer.top, 480 + (outer.right - outer.left - 640) / 2);
  // The style has no WS_VISIBLE and nothing has called ShowWindow yet.
  EXPECT_FALSE(IsWindowVisible(m_window));
}

TEST_F(WindowTest, ShowActivatesAndUpdateSendsTheFirstPaint) {
  ShowWindow(m_window, SW_SHOWDEFAULT);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back(), UINT(WM_ACTIVATE));
  g_seen.clear();
  UpdateWindow(m_window);  // synchronous, before any message is taken
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0], UINT(WM_PAINT));
  // Default processing validates the window, so paints do not repeat (the
  // window system may still report one exposure of the new window).
  MSG m;
  int paints = 0;
  // The limit of 50 ends the loop even if paints keep coming, so that fault shows as a failed
  // count and not as a hang.
  for (int i = 0; i < 50 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    paints += m.message == WM_PAINT;
    DispatchMessageA(&m);
  }
  EXPECT_LE(paints, 1);
}

TEST_F(WindowTest, PostedMessagesComeFirstThenQuit) {
  // The quit is posted first but must be taken last, since WM_QUIT is handed out only when no
  // posted message is left. Nothing is dispatched here, so the WM_CLOSE does not destroy the
  // window.
  PostQuitMessage(0);
  PostMessageA(m_window, WM_CLOSE, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_CLOSE));
  EXPECT_EQ(m.hwnd, m_window);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, SendCallsTheProcedureAtOnce) {
  SendMessageA(m_window, WM_USER + 5, 0, 0);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0], UINT(WM_USER + 5));
}

TEST_F(WindowTest, TimerMessagesArriveWhenDue) {
  // Zero is a valid timer identifier for a window, yet the call must still return nonzero for
  // success.
  ASSERT_NE(SetTimer(m_window, 0, 33, nullptr), 0u);
  DWORD start = GetTickCount();
  MSG m{};
  bool timer = false;
  while (!timer && GetTickCount() - start < 2000) {
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) timer = m.message == WM_TIMER && m.wParam == 0;
  }
  EXPECT_TRUE(timer);
  // Asking for 30 of the 33 ms leaves some room for the grain of the tick count.
  EXPECT_GE(GetTickCount() - start, 30u);
  EXPECT_TRUE(KillTimer(m_window, 0));
  EXPECT_FALSE(KillTimer(m_window, 0));
}

TEST_F(WindowTest, KeyDownTranslationMakesControlCharacters) {
  MSG key{m_window, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(TranslateMessage(&key));
  MSG m;
  // TranslateMessage queues the WM_CHAR and does not call the procedure, so it has to be taken
  // from the queue.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_CHAR));
  EXPECT_EQ(m.wParam, WPARAM(13));
  MSG up{m_window, WM_KEYUP, 'A', 1, 0, {}};
  EXPECT_FALSE(TranslateMessage(&up));
}

TEST_F(WindowTest, CloseCommandBecomesWmClose) {
  // The default procedure is called directly, so WM_SYSCOMMAND itself is not recorded and WM_CLOSE
  // must be the first entry. Default handling of WM_CLOSE destroys the window, so more messages
  // may follow it.
  DefWindowProcA(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0], UINT(WM_CLOSE));
}

TEST(StickyKeys, TheRecordIsKeptInTheProcess) {
  STICKYKEYS sticky{sizeof(STICKYKEYS), 0};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof sticky, &sticky, 0));
  DWORD original = sticky.dwFlags;
  EXPECT_NE(original & SKF_HOTKEYACTIVE, 0u);
  sticky.dwFlags &= ~(SKF_AVAILABLE | SKF_HOTKEYACTIVE);
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof sticky, &sticky, 0));
  STICKYKEYS now{sizeof(STICKYKEYS), 0};
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof now, &now, 0);
  EXPECT_EQ(now.dwFlags, original & ~DWORD(SKF_AVAILABLE | SKF_HOTKEYACTIVE));
  // The record belongs to the whole process, so the first flags are restored for whatever runs
  // next.
  sticky.dwFlags = original;
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof sticky, &sticky, 0);
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof now, &now, 0);
  EXPECT_EQ(now.dwFlags, original);
  // The size must match the 8 bytes of STICKYKEYS; 4 is refused.
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETSTICKYKEYS, 4, &now, 0));
}

TEST(DisplaySettings, ModesAreRecordedAndTheRegistryModeComesBack) {
  DEVMODEA desktop{};
  desktop.dmSize = sizeof desktop;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
  DEVMODEA small{};
  small.dmSize = sizeof small;
  small.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  small.dmBitsPerPel = 32;
  small.dmPelsWidth = 640;
  small.dmPelsHeight = 480;
  EXPECT_EQ(ChangeDisplaySettingsA(&small, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  DEVMODEA now{};
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now);
  EXPECT_EQ(now.dmPelsWidth, 640u);
  // A null mode asks for the one stored in the registry, which ends the temporary 640 x 480 mode.
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now);
  EXPECT_EQ(now.dmPelsWidth, desktop.dmPelsWidth);
  EXPECT_EQ(sizeof(DEVMODEA), 156u);
}

TEST(ScreenDc, CapabilitiesAreTheDesktopSize) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  DEVMODEA desktop{};
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), int(desktop.dmPelsWidth));
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), int(desktop.dmPelsHeight));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(Resources, UnknownNumbersGiveNothingAndTheStockArrowExists) {
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(102)), nullptr);  // this test program has no resources
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

}  // namespace
