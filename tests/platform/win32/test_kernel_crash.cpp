// The unhandled-exception filter: fatal signals and uncaught C++ exceptions
// from any thread reach it, and its answer decides how the process ends.
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "kernel_dump_note.h"
#include "stack_overflow.h"
#include "temp_dir.h"

namespace {

using testkit::OverflowTheStack;

// Drives the unhandled-exception filter by crashing on purpose. In the crash tests both the filter
// and the fault live inside the child that EXPECT_EXIT starts, so the test process itself survives
// and judges the child by its exit status, its signal and its stderr. One filter turns the
// exception record into an exit status, while the others return an answer and leave the ending to
// the code that called them. The last two tests run in the test process and put back the state
// they change.
DWORD g_code;

LONG executeHandler(EXCEPTION_POINTERS* pointers) {
  // Report what arrived through the exit status: 40 + a small code.
  DWORD code = pointers->ExceptionRecord->ExceptionCode;
  // An uncaught C++ exception gives 2 and so exit status 42; a code not listed here gives 49,
  // which no test expects.
  int tag = code == EXCEPTION_ACCESS_VIOLATION     ? 1
            : code == EXCEPTION_CPLUSPLUS          ? 2
            : code == EXCEPTION_INT_DIVIDE_BY_ZERO ? 3
            : code == STATUS_FATAL_APP_EXIT        ? 4
                                                   : 9;
  // A jump to address null also reports an access violation, but with Rip 0, and ends as 48. A
  // test expecting 41 therefore also requires a context record with a nonzero Rip.
  if (code == EXCEPTION_ACCESS_VIOLATION && pointers->ContextRecord->Rip == 0) tag = 8;
  _exit(40 + tag);
}

LONG continueSearch(EXCEPTION_POINTERS* pointers) {
  g_code = pointers->ExceptionRecord->ExceptionCode;
  return EXCEPTION_CONTINUE_SEARCH;
}

LONG executeAndEnd(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

// Deliberate faults: the sanitizers must let them happen.
__attribute__((noinline, no_sanitize("address", "undefined"))) void writeThroughNull() {
  // The outer volatile keeps the compiler from knowing that the pointer is null, the inner one
  // keeps it from dropping the write.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

volatile int g_quotient;

__attribute__((noinline, no_sanitize("address", "undefined"))) void divide(int a, int b) {
  // Reading the divisor back from a volatile hides the zero from the optimizer, so the division
  // really happens at run time.
  volatile int divisor = b;
  g_quotient = a / divisor;
}

unsigned overflowOnBeginThreadEx(void*) { return OverflowTheStack(0); }
DWORD overflowOnCreateThread(LPVOID) { return OverflowTheStack(0); }

struct ThreadStart {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  HANDLE (*start)();
};

const ThreadStart kThreadStarts[] = {
    {"BeginThreadEx",
     [] { return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, overflowOnBeginThreadEx, nullptr, 0, nullptr)); }},
    {"CreateThread", [] { return CreateThread(nullptr, 0, overflowOnCreateThread, nullptr, 0, nullptr); }},
};

}  // namespace

class StackOverflowOnAThread : public ::testing::TestWithParam<ThreadStart> {};

// Every thread the stand-in starts has its own stack for the signal handler.
TEST_P(StackOverflowOnAThread, ReachesTheFilter) {
  // The main thread only waits; the filter ends the whole process from the overflowing thread.
  // Status 41 means the overflow arrives as an access violation, since EXCEPTION_STACK_OVERFLOW
  // would fall through to 49.
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(executeHandler);
        WaitForSingleObject(GetParam().start(), INFINITE);
      },
      ::testing::ExitedWithCode(41), "");
}

INSTANTIATE_TEST_SUITE_P(Starts, StackOverflowOnAThread, ::testing::ValuesIn(kThreadStarts),
                         [](const ::testing::TestParamInfo<ThreadStart>& info) {
                           return std::string(info.param.name);
                         });

TEST(UnhandledExceptionFilter, FaultReachesTheFilterWithItsRegisters) {
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(executeHandler);
        writeThroughNull();
      },
      ::testing::ExitedWithCode(41), "");
}

TEST(UnhandledExceptionFilter, UncaughtExceptionOnAnotherThreadReachesTheFilter) {
  // An exception leaving a thread function ends in std::terminate, which aborts by default. Status
  // 42 rather than 44 shows that the filter sees the exception and not just the abort.
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(executeHandler);
        std::thread([] { throw "CThread::Start(): Thread already running"; }).join();
      },
      ::testing::ExitedWithCode(42), "");
}

TEST(UnhandledExceptionFilter, DivisionByZeroAndAbortHaveTheirCodes) {
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(executeHandler);
        divide(7, 0);
      },
      ::testing::ExitedWithCode(43), "");
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(executeHandler);
        abort();
      },
      ::testing::ExitedWithCode(44), "");
}

// Once the filter has run, one line says what crashed; here no DbgHelp
// wrote a dump.
TEST(UnhandledExceptionFilter, ExecuteHandlerEndsTheProcessAtOnce) {
  // SIGSEGV is 11, so the status is 139. The anchors and the [^\n] allow exactly one line on
  // stderr.
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(executeAndEnd);
        writeThroughNull();
      },
      ::testing::ExitedWithCode(128 + SIGSEGV),
      "^[^\n]*: crashed \\(SIGSEGV on thread 'main'\\); no crash dump could be written\n$");
}

TEST(UnhandledExceptionFilter, ContinueSearchLetsTheSignalEndTheProcess) {
  // Here the child must die of the signal itself; an exit with status 139 would not pass.
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(continueSearch);
        writeThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), ": crashed \\(SIGSEGV on thread 'main'\\); no crash dump could be written");
}

// The dump that DbgHelp reports having written is the one the line names.
// The file is opened before the fault: the filter here only reports it.
namespace {
// Global because a lambda with captures could not be passed as the filter.
HANDLE g_dumpFile = INVALID_HANDLE_VALUE;
}

TEST(UnhandledExceptionFilter, CrashLineNamesTheDumpDbgHelpReported) {
  testkit::TempDir temp("kernel_crash");
  const std::string dump = temp.file("dump_1.dmp");
  EXPECT_EXIT(
      {
        g_dumpFile = CreateFileA(dump.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG {
          // Only the handle is passed, so the path expected in the crash line has to be found from
          // it.
          kernelNoteCrashDump(g_dumpFile, TRUE);
          return EXCEPTION_EXECUTE_HANDLER;
        });
        writeThroughNull();
      },
      ::testing::ExitedWithCode(128 + SIGSEGV),
      ": crashed \\(SIGSEGV on thread 'main'\\); a crash dump was written to " + dump + "\n$");
}

TEST(UnhandledExceptionFilter, SettingReturnsThePreviousFilter) {
  // Expects that no filter is set yet in this process; those set in the death-test children do not
  // count. The final call with null restores that state.
  EXPECT_EQ(SetUnhandledExceptionFilter(continueSearch), nullptr);
  EXPECT_EQ(SetUnhandledExceptionFilter(executeAndEnd), continueSearch);
  EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), executeAndEnd);
}

TEST(ErrorMode, ReturnsThePreviousMode) {
  // The second call both checks the mode just set and restores the first one.
  UINT first = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(first), UINT(SEM_FAILCRITICALERRORS));
}
