// The message queue: SDL events become posted window messages; PeekMessageA
// takes posted messages first, then a due WM_PAINT, then a due WM_TIMER, as
// Windows orders them. Sent messages call the window procedure directly.
#include "user_keys.h"
#include "user_state.h"

#include <cstddef>
#include <string>

namespace {

using user32::Window;

// The time is stamped when the message is queued, not when it is taken, so a program that reads
// late still sees when the input was translated.
user32::QueuedMessage queued(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  user32::QueuedMessage m{};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = timeGetTime();
  return m;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  user32::state().posted.push_back(queued(window, message, wParam, lParam));
}

// Windows deactivates a window before it reports it minimised, whichever of
// the two SDL reports first, and says each deactivation once.
void deactivate(Window* w) {
  if (w->deactivated) return;
  w->deactivated = true;
  post(user32::handleOf(w), WM_ACTIVATE, WA_INACTIVE, 0);
}

// Clearing the flag lets the next loss of focus post WM_ACTIVATE again.
void activate(Window* w) {
  w->deactivated = false;
  post(user32::handleOf(w), WM_ACTIVATE, WA_ACTIVE, 0);
}

// Casting to WORD keeps the low 16 bits, so -1 is packed as 0xFFFF and does not spill into the
// other coordinate.
LPARAM pointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The client rectangle is in screen coordinates while x and y count from its corner, so only its
// width and height are used. Right and bottom edges are exclusive: a width of 640 accepts x from 0
// to 639.
bool insideClient(const Window* w, int x, int y) {
  return x >= 0 && y >= 0 && x < w->client.right - w->client.left && y < w->client.bottom - w->client.top;
}

// Reads SDL's current button state at translation time; the event being translated is not
// consulted.
WPARAM buttonFlags() {
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  WPARAM flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= 0x0001;
  if (buttons & SDL_BUTTON_RMASK) flags |= 0x0002;
  if (buttons & SDL_BUTTON_MMASK) flags |= 0x0010;
  return flags;
}

void translateWindowEvent(Window* w, const SDL_WindowEvent& e) {
  HWND h = user32::handleOf(w);
  LPARAM size = MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top);
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Closing starts as a system command so the window procedure can intercept it. Left to
      // DefWindowProcA, it becomes WM_CLOSE and then DestroyWindow.
      post(h, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      user32::state().foreground = h;
      activate(w);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      deactivate(w);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // If focus loss was reported already, this posts nothing, and WM_SIZE still follows the
      // single deactivation.
      deactivate(w);
      post(h, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // A window restored from the task bar is also the active one again.
      post(h, WM_SIZE, SIZE_RESTORED, size);
      activate(w);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // Only marks the window; PeekMessageA makes the WM_PAINT later, so several exposures before
      // a paint merge into one message.
      w->invalid = true;
      break;
    case SDL_WINDOWEVENT_MOVED: {
      // The event gives the new client origin. Both rectangles shift by the same difference, which
      // keeps the frame's thickness: with client.left at 100 and data1 at 130, every left and
      // right edge moves by 30.
      int dx = e.data1 - w->client.left, dy = e.data2 - w->client.top;
      w->client.left += dx;
      w->client.right += dx;
      w->client.top += dy;
      w->client.bottom += dy;
      w->outer.left += dx;
      w->outer.right += dx;
      w->outer.top += dy;
      w->outer.bottom += dy;
      break;
    }
    default:
      break;
  }
}

void translateKey(Window* w, const SDL_KeyboardEvent& e) {
  UINT vk = user32::virtualKeyOf(e.keysym.sym);
  if (vk == 0) return;
  bool down = e.type == SDL_KEYDOWN;
  bool system = user32::isSystemKey(e.keysym.sym, e.keysym.mod);
  UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  // lParam: repeat count 1, scan code, previous-state bit 30, transition bit 31.
  LPARAM lParam = 1 | (static_cast<LPARAM>(e.keysym.scancode & 0xff) << 16);
  // A first press of scan code 4 gives 0x00040001; an auto-repeat adds bit 30, and a release sets
  // bits 30 and 31, giving 0xC0040001 in the low 32 bits.
  if (!down || e.repeat) lParam |= LPARAM(1) << 30;
  if (!down) lParam |= LPARAM(1) << 31;
  post(user32::handleOf(w), message, vk, lParam);
}

// Typed text in the ANSI code page: ASCII stays, Latin-1 letters become their
// byte, everything else the default character '?'. It belongs to the key-down
// SDL reported just before it; text without one waits for the next key-down.
void storeText(const char* utf8) {
  auto& s = user32::state();
  bool withKey = !s.posted.empty() && s.posted.back().message == WM_KEYDOWN;
  std::string& typed = withKey ? s.posted.back().text : s.typed;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t code = *p;
    // The lead byte tells how many continuation bytes follow, and the mask strips its length bits.
    // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, stored as one byte; E2 82 AC gives 0x20AC, stored
    // as '?'.
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (extra) code &= 0x3F >> extra;
    ++p;
    // The continuation test also fails on the terminating zero, so a sequence cut short cannot
    // carry p past the end of the string.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) code = (code << 6) | (*p & 0x3F);
    typed.push_back(static_cast<char>(code < 0x100 ? code : '?'));
  }
}

void translateButton(Window* w, const SDL_MouseButtonEvent& e) {
  if (!insideClient(w, e.x, e.y)) return;
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  UINT message;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      return;
  }
  post(user32::handleOf(w), message, buttonFlags(), pointParam(e.x, e.y));
}

void translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (Window* w = user32::windowOfSdl(e.window.windowID)) translateWindowEvent(w, e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (Window* w = user32::windowOfSdl(e.key.windowID)) translateKey(w, e.key);
      break;
    case SDL_TEXTINPUT:
      // Text typed with Alt held belongs to a system key (WM_SYSCHAR), which
      // the key's own WM_SYSKEYDOWN does not translate here.
      if (!(SDL_GetModState() & KMOD_ALT)) storeText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (Window* w = user32::windowOfSdl(e.button.windowID)) translateButton(w, e.button);
      break;
    case SDL_MOUSEMOTION:
      if (Window* w = user32::windowOfSdl(e.motion.windowID)) {
        HWND h = user32::handleOf(w);
        // The cursor message is sent, not posted: the window procedure runs right here, inside the
        // event pump, and the pointer's shape is settled before the move is queued.
        SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        post(h, WM_MOUSEMOVE, buttonFlags(), pointParam(e.motion.x, e.motion.y));
      }
      break;
    case SDL_MOUSEWHEEL:
      if (Window* w = user32::windowOfSdl(e.wheel.windowID)) {
        // The signed distance goes into the high word: one notch towards the user, y = -1, gives
        // -120, stored as 0xFF88.
        post(user32::handleOf(w), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(e.wheel.y * 120)) << 16, 0);
      }
      break;
    default:
      break;
  }
}

// A null window accepts messages for every window, and a range of 0 to 0 accepts every message.
bool matches(const MSG& m, HWND window, UINT low, UINT high) {
  if (window && m.hwnd != window) return false;
  if (low == 0 && high == 0) return true;
  return m.message >= low && m.message <= high;
}

bool takeDueTimer(MSG* out, HWND window) {
  DWORD now = timeGetTime();
  for (Window* w : user32::state().windows) {
    if (window && user32::handleOf(w) != window) continue;
    for (user32::Timer& t : w->timers) {
      // The signed difference stays right when the clock wraps: due 0xFFFFFFF0 and now 0x10 differ
      // by 32, so the timer is due. This holds while the two lie less than 2^31 ms apart.
      if (static_cast<int32_t>(now - t.due) < 0) continue;
      // The next due time counts from now, so missed periods are not made up: a 10 ms timer due at
      // 100 and taken at 135 fires once and is next due at 145.
      t.due = now + t.period;
      *out = MSG{user32::handleOf(w), WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.function), now, {}};
      return true;
    }
  }
  return false;
}

}  // namespace

namespace user32 {

void pumpEvents() {
  if (!state().videoReady) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e);
}

}  // namespace user32

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  auto& s = user32::state();
  // Pumping must come before the loop below: translating events appends to the posted deque, which
  // invalidates its iterators.
  user32::pumpEvents();
  for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
    if (!matches(*it, window, filterMin, filterMax)) continue;
    *message = *it;
    if (removeMessage & PM_REMOVE) {
      // Text moves to s.typed only when the key-down is really removed, so peeking at it first
      // does not count its characters twice. TranslateMessage picks them up from there.
      if (it->message == WM_KEYDOWN) s.typed += it->text;
      s.posted.erase(it);
    }
    return TRUE;
  }
  // Reached only when no posted message matched, so messages still queued are delivered before the
  // quit. The message range is not consulted, but a call for a specific window does not see it.
  if (s.quitPosted && !window) {
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, timeGetTime(), {}};
    if (removeMessage & PM_REMOVE) s.quitPosted = false;
    return TRUE;
  }
  // Paint and timer messages are made on demand, and only for callers that set no message range.
  if (filterMin == 0 && filterMax == 0) {
    for (user32::Window* w : s.windows) {
      if (!w->invalid || !w->visible || (window && user32::handleOf(w) != window)) continue;
      *message = MSG{user32::handleOf(w), WM_PAINT, 0, 0, timeGetTime(), {}};
      return TRUE;  // stays due until the paint validates the window
    }
    if (takeDueTimer(message, window)) return TRUE;
  }
  return FALSE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  // Timers and repaints are not SDL events and cannot wake the wait, so it ends after at most
  // about 5 ms and everything is checked again. The null event pointer leaves an arriving event in
  // SDL's queue for the next pump.
  while (!PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE)) {
    if (user32::state().videoReady)
      SDL_WaitEventTimeout(nullptr, 5);
    else
      Sleep(5);
  }
  return message->message == WM_QUIT ? FALSE : TRUE;
}

// Key-downs post the characters typed with them; Backspace, Tab, Enter and
// Escape make their control characters, as a keyboard layout does. The
// characters are the next messages taken, ahead of any later input, as on
// Windows (a name typed a, Backspace, b must lose the a, not the b).
BOOL TranslateMessage(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return FALSE;
  auto& s = user32::state();
  std::string chars;
  switch (message->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      // These four virtual-key codes equal their ASCII control characters, for example VK_BACK and
      // backspace are both 8, so the code itself is the character.
      chars = static_cast<char>(message->wParam);
      break;
    default:
      // Swapping empties s.typed, so the same text cannot be translated a second time.
      chars.swap(s.typed);
      break;
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    // Inserting at index i keeps the typed order at the front of the queue: "ab" lands at
    // positions 0 and 1, before whatever was waiting. The unsigned cast makes byte 0xE9 arrive as
    // 233 instead of a sign-extended value.
    s.posted.insert(s.posted.begin() + static_cast<std::ptrdiff_t>(i),
                    queued(message->hwnd, WM_CHAR, static_cast<unsigned char>(chars[i]), message->lParam));
  }
  return chars.empty() ? FALSE : TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message) return 0;
  // takeDueTimer puts the timer's callback in lParam. A timer that has one bypasses the window
  // procedure; one without goes to it as an ordinary WM_TIMER.
  if (message->message == WM_TIMER && message->lParam) {
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

// Runs the procedure on the caller's stack and returns its result, so it can be re-entered while
// another message is being handled. An unknown window or one without a procedure gives 0.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  user32::Window* w = user32::fromHandle(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed and queues a message tied to no window, which only a PeekMessageA
  // call without a window filter can take.
  if (window && !user32::fromHandle(window)) return FALSE;
  post(window, message, wParam, lParam);
  return TRUE;
}

// Sets a flag instead of queueing an entry, so even messages posted after this call are delivered
// before WM_QUIT. A second call before it is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
  auto& s = user32::state();
  s.quitPosted = true;
  s.quitCode = exitCode;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  user32::Window* w = user32::fromHandle(window);
  switch (message) {
    case WM_PAINT:
      // Validates the window; while invalid stays set on a visible window, PeekMessageA keeps
      // reporting WM_PAINT and never gets to the timers.
      if (w) w->invalid = false;
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off before comparing, so 0xF061 still counts as SC_CLOSE,
      // 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE)
        SendMessageA(window, WM_CLOSE, 0, 0);
      else if ((wParam & 0xFFF0) == SC_MINIMIZE)
        ShowWindow(window, SW_MINIMIZE);
      return 0;
    case WM_SETCURSOR:
      // The low word is the hit-test code that translate packs for mouse motion. A window whose
      // cursor is null hides the pointer through SetCursor.
      if (w && LOWORD(lParam) == HTCLIENT) {
        SetCursor(w->cursor);
        return TRUE;
      }
      return FALSE;
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return 0;
  }
}
