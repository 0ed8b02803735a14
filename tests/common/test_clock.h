// A controlled wall clock: timeGetTime reads this value until the clock goes;
// and the game's tick.
#pragma once
#include <mmsystem.h>
#include <platform_test_hooks.h>

class TestClock {
 public:
  explicit TestClock(DWORD start = 100000) : now_(start) { timeTestSetClock(now_); }
  ~TestClock() { timeTestClearClock(); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  DWORD Now() const { return now_; }
  void Advance(DWORD ms) { Set(now_ + ms); }
  void Set(DWORD ms) {
    now_ = ms;
    timeTestSetClock(now_);
  }

 private:
  DWORD now_;
};

// One tick of game time, the 32-bit float nearest 0.02 s.
constexpr float kTick = 0.02f;
// Wall-clock milliseconds per tick.
constexpr DWORD kTickMs = 16;
