// Window timers: due timers become WM_TIMER when the queue is otherwise empty.
#include "user_state.h"

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC function) {
  user32::Window* w = user32::fromHandle(window);
  if (!w) return 0;
  if (elapse < 10) elapse = 10;  // USER_TIMER_MINIMUM
  DWORD due = timeGetTime() + elapse;
  for (user32::Timer& t : w->timers) {
    if (t.id == id) {
      t = user32::Timer{id, elapse, due, function};
      return id ? id : 1;
    }
  }
  w->timers.push_back(user32::Timer{id, elapse, due, function});
  // Windows answers non-zero on success even for timer id 0.
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  user32::Window* w = user32::fromHandle(window);
  if (!w) return FALSE;
  for (auto it = w->timers.begin(); it != w->timers.end(); ++it) {
    if (it->id == id) {
      w->timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}
