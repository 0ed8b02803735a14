// A controlled wall clock: timeGetTime reads this value until the clock goes;
// and the game's tick.
#pragma once
#include <mmsystem.h>
#include <platform_test_hooks.h>

namespace testkit {

class TestClock {
 public:
  explicit TestClock(DWORD start = 100000) : m_now(start) { timeTestSetClock(m_now); }
  ~TestClock() { timeTestClearClock(); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  DWORD Now() const { return m_now; }
  void Advance(DWORD ms) { Set(m_now + ms); }
  void Set(DWORD ms) {
    m_now = ms;
    timeTestSetClock(m_now);
  }

 private:
  DWORD m_now;
};

// One tick of game time, the 32-bit float nearest 0.02 s.
constexpr float kTick = 0.02f;
// Wall-clock milliseconds per tick.
constexpr DWORD kTickMs = 16;

}  // namespace testkit
