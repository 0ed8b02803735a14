// A controlled wall clock: timeGetTime reads this value until the test ends.
#pragma once
#include <mmsystem.h>
#include <platform_test_hooks.h>

namespace screenstest {

class HookClock {
 public:
  HookClock() { timeTestSetClock(now_); }
  ~HookClock() { timeTestClearClock(); }
  HookClock(const HookClock&) = delete;
  HookClock& operator=(const HookClock&) = delete;

  void Set(DWORD ms) {
    now_ = ms;
    timeTestSetClock(now_);
  }
  void Advance(DWORD ms) { Set(now_ + ms); }

 private:
  DWORD now_ = 10000;
};

}  // namespace screenstest
