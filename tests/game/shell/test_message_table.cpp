// The window procedure's message table, run against a recording game object
// and device: what reaches the game for each message, and what is returned.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WndProc.h"
#include "real_device.h"

namespace {

// Feeds window messages straight to HandleGameMessage and compares the strings the two recorders
// append with the expected list. The game and the device write into one shared vector, so a test
// can check how their calls interleave. SetUp has to point the device at that vector before the
// first message is sent. What the handler posts instead of calling is read separately, by draining
// the thread's message queue.
struct RecordingGame {
  // SetMouseButton stores both buttons here, so the state outlives a single message: right down,
  // then left down, must give "button 11".
  uint8_t left = 0, right = 0;
  std::vector<std::string> calls;

  void log(const std::string& call) { calls.push_back(call); }
  bool SetMousePos(uint16_t x, uint16_t y) {
    log("pos " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  bool SetMouseButton(uint8_t l, uint8_t r) {
    left = l;
    right = r;
    log("button " + std::to_string(l) + std::to_string(r));
    return true;
  }
  bool SetKeyState(uint8_t held) {
    log("key " + std::to_string(held));
    return true;
  }
  bool InputChar(char c) {
    log(std::string("char ") + c);
    return true;
  }
  bool InputBackspace() {
    log("backspace");
    return true;
  }
  bool InputEnter() {
    log("enter");
    return true;
  }
  // A template parameter lets the handler pass its own device type, here RecordingDevice; the
  // pointer itself is not used.
  template <typename D>
  bool RenderText(D*) {
    log("text");
    return true;
  }
  template <typename D>
  bool Update(D*) {
    log("update");
    return true;
  }
  template <typename D>
  bool Draw(D*) {
    log("draw");
    return true;
  }
  bool FrameHook() {
    log("hook");
    return true;
  }
};

struct RecordingDevice {
  // Non-zero lets WM_PAINT run a frame. Minimising drops it to 0 and activation sets it back to 1.
  uint8_t active = 1;
  // Borrowed from the game recorder and without an initial value, so it must be set before the
  // first device call.
  std::vector<std::string>* calls;
  bool Clear() {
    calls->push_back("clear");
    return true;
  }
  bool BeginScene() {
    calls->push_back("begin");
    return true;
  }
  bool EndScene() {
    calls->push_back("end");
    return true;
  }
  bool Present() {
    calls->push_back("present");
    return true;
  }
};

class MessageTable : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::RegisterQuietClass("TABLE");
    m_window = CreateWindowExA(0, "TABLE", "t", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    m_device.calls = &m_game.calls;
  }
  void TearDown() override {
    // Empties the queue first, so a leftover message such as WM_QUIT cannot show up in the next
    // test on this thread.
    posted();
    testkit::CloseWindowAndClass(m_window, "TABLE");
  }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // A direct call bypasses the queue and the window's own procedure, so the result is exactly
    // what the handler returned.
    return HandleGameMessage(m_game, m_device, m_window, message, wParam, lParam);
  }
  // Returns the queued messages in order, without paints. The null window filter also takes thread
  // messages, which WM_QUIT needs because it belongs to no window. The limit of 100 ends the loop
  // even if messages keep coming.
  std::vector<UINT> posted() {
    std::vector<UINT> out;
    MSG m;
    // Paints stay due until validated: let default processing validate them.
    for (int i = 0; i < 100 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (m.message == WM_PAINT)
        DefWindowProcA(m.hwnd, m.message, m.wParam, m.lParam);
      else
        out.push_back(m.message);
    }
    return out;
  }

  HWND m_window = nullptr;
  RecordingGame m_game;
  RecordingDevice m_device;
};

struct KeyCase {
  UINT message;
  WPARAM key;
  // An empty list means that the message must not reach the game at all.
  std::vector<std::string> calls;
};

TEST_F(MessageTable, KeysReachTheGameAsTheTableSays) {
  // A key press logs "key 1" before any extra call. Space expects "char" followed by two blanks:
  // the separator and the character itself.
  const KeyCase cases[] = {
      {WM_KEYDOWN, 'A', {"key 1"}},
      {WM_KEYDOWN, VK_BACK, {"key 1", "backspace"}},
      {WM_KEYDOWN, VK_RETURN, {"key 1", "enter"}},
      {WM_KEYDOWN, VK_SPACE, {"key 1", "char  "}},
      {WM_KEYDOWN, VK_ESCAPE, {}},
      {WM_KEYUP, 'A', {"key 0"}},
      {WM_KEYUP, VK_ESCAPE, {"key 0"}},
      {WM_SYSKEYDOWN, VK_MENU, {}},
      {WM_SYSKEYDOWN, VK_F10, {}},
      {WM_MOUSEMOVE, 0, {}},
      {WM_TIMER, 0, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.key));
    m_game.calls.clear();
    send(c.message, c.key);
    EXPECT_EQ(m_game.calls, c.calls);
  }
  // Releasing Escape in the table posts a WM_CLOSE, which is discarded here.
  posted();
}

TEST_F(MessageTable, EscapeClosesOnReleaseThroughALaterWmClose) {
  send(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_TRUE(posted().empty());
  send(WM_KEYUP, VK_ESCAPE);
  EXPECT_EQ(posted(), std::vector<UINT>{WM_CLOSE});
  EXPECT_EQ(send(WM_CLOSE), 0);
  EXPECT_EQ(posted(), std::vector<UINT>{WM_QUIT});
  RECT r;
  EXPECT_TRUE(GetClientRect(m_window, &r));  // the close does not destroy the window
  EXPECT_EQ(send(WM_DESTROY), 0);
  // The earlier WM_QUIT was already drained, so this one comes from WM_DESTROY alone.
  EXPECT_EQ(posted(), std::vector<UINT>{WM_QUIT});
}

TEST_F(MessageTable, CharactersAreFiltered) {
  std::string passed;
  for (int code = 0; code < 256; ++code) {
    m_game.calls.clear();
    send(WM_CHAR, WPARAM(code));
    // Dropping five characters strips the prefix: "char A" adds "A".
    if (!m_game.calls.empty()) passed += m_game.calls[0].substr(5);
  }
  // Starting at 0x21 leaves out the space, which reaches the game through WM_KEYDOWN instead. Of
  // the 94 codes up to 0x7E six are filtered, so 88 remain.
  std::string expected;
  for (char c = 0x21; c <= 0x7E; ++c)
    if (std::string("\"'/?\\|").find(c) == std::string::npos) expected += c;
  EXPECT_EQ(passed, expected);
  m_game.calls.clear();
  send(WM_CHAR, 0x141);  // only the low byte counts
  EXPECT_EQ(m_game.calls, std::vector<std::string>{"char A"});
}

TEST_F(MessageTable, ButtonsCarryTheOtherButtonsStoredState) {
  send(WM_RBUTTONDOWN, 0, MAKELPARAM(10, 20));
  // wParam is 0 and carries no button flags, so the right button's 1 in "button 11" has to come
  // from the stored state.
  send(WM_LBUTTONDOWN, 0, MAKELPARAM(30, 40));
  EXPECT_EQ(m_game.calls, (std::vector<std::string>{"pos 10,20", "button 01", "pos 30,40", "button 11"}));
  m_game.calls.clear();
  send(WM_LBUTTONUP, 0, MAKELPARAM(640, 479));
  send(WM_RBUTTONUP, 0, MAKELPARAM(1, 2));
  EXPECT_EQ(m_game.calls, (std::vector<std::string>{"pos 640,479", "button 01", "pos 1,2", "button 00"}));
}

TEST_F(MessageTable, ScreenSaverAndMonitorPowerAreRefusedExactly) {
  EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
  EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
  // With a low bit set the command is not recognised and goes to default processing.
  send(WM_SYSCOMMAND, SC_SCREENSAVE | 1);
  send(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(m_game.calls.empty());
}

TEST_F(MessageTable, PaintRunsOneFrameInOrderWhileActive) {
  send(WM_PAINT);
  EXPECT_EQ(m_game.calls,
            (std::vector<std::string>{"text", "clear", "begin", "update", "draw", "end", "hook", "present"}));
  m_game.calls.clear();
  // Minimising clears the flag, and the next paint then logs nothing, not even "text".
  send(WM_SIZE, SIZE_MINIMIZED);
  EXPECT_EQ(m_device.active, 0);
  send(WM_PAINT);
  EXPECT_TRUE(m_game.calls.empty());
  send(WM_ACTIVATE, WA_INACTIVE);  // activation sets the flag whatever wParam says
  EXPECT_EQ(m_device.active, 1);
  send(WM_SIZE, SIZE_RESTORED);
  EXPECT_EQ(m_device.active, 1);
}

}  // namespace
