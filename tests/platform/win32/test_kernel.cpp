// Events, threads, critical sections and clocks of the KERNEL32 stand-in.
#include <gtest/gtest.h>
#include <mmsystem.h>
#include <process.h>
#include <windows.h>

#include <atomic>
#include <string>

// Exercises the waitable objects, threads, locks and clocks through their Windows calls, mostly by
// waiting on a handle and checking the result. Where a thread must still be running for a check,
// it is held on an event named go, so the test and not the scheduler decides when it ends. A wait
// on the thread's handle then comes before its exit code is read. The tests make their own
// objects, but the once-only warnings are state of the whole process, so the order of the thread
// tests matters.
TEST(Event, AutoResetCollapsesSignalsAndOneWaitConsumesIt) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  // An event has one signalled state and no count, so this second signal adds nothing: the next
  // wait uses it up and the one after that times out.
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Event, NullHandleFails) {
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_FALSE(CloseHandle(nullptr));
}

// Runs until the event passed as its argument is set, and only then returns its exit code.
static unsigned returnSeven(void* started) {
  WaitForSingleObject(static_cast<HANDLE>(started), INFINITE);
  return 7;
}

// The search moves on by one character after a match, so overlapping matches count: "aa" is found
// twice in "aaa".
static size_t countOf(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

// Before the other thread tests: each warning is given once per process.
TEST(UnsupportedThreadCalls, SayOnceOnStderrWhatTheyCannotDo) {
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, returnSeven, go, 0, nullptr));
  ASSERT_NE(thread, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_NORMAL));  // what every thread has: nothing to say
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
  // A second priority that is not supported must succeed like the first and add no further
  // warning.
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
  EXPECT_FALSE(TerminateThread(thread, 0));
  EXPECT_FALSE(TerminateThread(thread, 0));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countOf(said, "SetThreadPriority: not supported here; the thread keeps its normal priority\n"), 1u) << said;
  EXPECT_EQ(countOf(said, "TerminateThread: not supported here; the thread keeps running\n"), 1u) << said;
  // Two line ends in all show that nothing but the two expected warnings was printed.
  EXPECT_EQ(countOf(said, "\n"), 2u) << said;
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(TerminateThread(thread, 0));  // already ended: done, nothing to say
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  CloseHandle(thread);
  CloseHandle(go);
}

TEST(Thread, HandleIsSignalledWhenTheRoutineReturns) {
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, returnSeven, go, 0, nullptr));
  ASSERT_NE(thread, nullptr);
  // A timeout of 0 only asks for the state; the thread cannot have ended, as go is not yet set.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(TerminateThread(thread, 0));  // still running: left alone
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(TerminateThread(thread, 0));  // already ended
  CloseHandle(thread);
  CloseHandle(go);
}

// No return statement is needed, because _endthreadex ends the thread and does not come back.
static unsigned endEarly(void*) { _endthreadex(42); }

TEST(Thread, EndthreadexSetsTheExitCode) {
  auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, endEarly, nullptr, 0, nullptr));
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 42u);
  CloseHandle(thread);
}

// The increment is not atomic, so only the lock protects it. Every Enter needs its own Leave: with
// one missing, the section would stay owned and the other threads would wait forever.
static DWORD countToThousand(LPVOID shared) {
  auto* state = static_cast<std::pair<CRITICAL_SECTION, int>*>(shared);
  for (int i = 0; i < 1000; ++i) {
    EnterCriticalSection(&state->first);
    EnterCriticalSection(&state->first);  // recursive for the owner
    ++state->second;
    LeaveCriticalSection(&state->first);
    LeaveCriticalSection(&state->first);
  }
  return 0;
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  // The threads share this pair by pointer, so it must outlive them; they are all waited for
  // before the section is deleted.
  std::pair<CRITICAL_SECTION, int> state{{}, 0};
  InitializeCriticalSection(&state.first);
  HANDLE threads[4];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, countToThousand, &state, 0, nullptr);
  for (HANDLE t : threads) {
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
  }
  // Four threads of 1000 rounds each; a lost update would make the sum smaller.
  EXPECT_EQ(state.second, 4000);
  DeleteCriticalSection(&state.first);
}

// Taken before main, as the game's application object does.
static const DWORD startTime = timeGetTime();

TEST(Clock, TimeGetTimeWorksBeforeMainAndAdvances) {
  EXPECT_NE(startTime, 0u);
  DWORD before = timeGetTime();
  Sleep(30);
  DWORD elapsed = timeGetTime() - before;
  // One millisecond less than the sleep is accepted, to allow for the grain of the clock.
  EXPECT_GE(elapsed, 29u);
  EXPECT_LT(elapsed, 1000u);
}

TEST(Clock, LocalTimeIsPlausible) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_GE(now.wMonth, 1);
  EXPECT_LE(now.wMonth, 12);
  // The bound of 60, not 59, lets a leap second pass.
  EXPECT_LE(now.wSecond, 60);
}
