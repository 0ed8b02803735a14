// Clocks and sleeping: timeGetTime and GetTickCount count milliseconds on the
// monotonic clock and wrap at 32 bits, as on Windows.
#include <mmsystem.h>
#include <platform_test_hooks.h>
#include <windows.h>

#include <atomic>
#include <ctime>

// tv_sec is widened to 64 bits before the multiplication, so the sum keeps whole seconds and
// nanoseconds in one count without 32-bit overflow.
static uint64_t monotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

// Test-only fake clock for timeGetTime; the top bit marks it as set.
static std::atomic<uint64_t> testClock{0};
// Bit 63 lies above every DWORD value, so a fake time of 0 is stored as non-zero and stays
// distinct from a cleared clock.
static constexpr uint64_t testClockSet = uint64_t(1) << 63;

void timeTestSetClock(DWORD milliseconds) { testClock.store(testClockSet | milliseconds); }
void timeTestClearClock(void) { testClock.store(0); }

// The cast keeps the low 32 bits: it strips the marker from a fake time and makes the real count
// wrap after 2^32 ms, about 49.7 days. Callers must therefore compare times by subtraction, as
// takeDueTimer does.
DWORD timeGetTime(void) {
  const uint64_t fake = testClock.load();
  if (fake & testClockSet) return static_cast<DWORD>(fake);
  return static_cast<DWORD>(monotonicNanoseconds() / 1000000u);
}
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }
DWORD GetTickCount(void) { return timeGetTime(); }

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 1000000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = static_cast<LONGLONG>(monotonicNanoseconds());
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  // 1500 ms becomes 1 s and 500000000 ns; nanosleep requires the nanosecond part to stay below one
  // second.
  timespec delay{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
  // An interrupted nanosleep writes the time still to go back into delay, so the loop sleeps only
  // the remainder.
  while (nanosleep(&delay, &delay) != 0) {
  }
}

void GetLocalTime(LPSYSTEMTIME out) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  out->wYear = WORD(local.tm_year + 1900);
  out->wMonth = WORD(local.tm_mon + 1);
  out->wDayOfWeek = WORD(local.tm_wday);
  out->wDay = WORD(local.tm_mday);
  out->wHour = WORD(local.tm_hour);
  out->wMinute = WORD(local.tm_min);
  out->wSecond = WORD(local.tm_sec);
  out->wMilliseconds = WORD(now.tv_nsec / 1000000);
}
