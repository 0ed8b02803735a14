// A program with the game's crash handling (the global GameMgr installs the
// unhandled-exception filter before main) that then faults in a function of
// its own, for the crash-dump test: on the main thread by default, or with
// "--overflow-on-worker" a stack overflow on a thread started as the game's
// workers are (which prints "worker <thread id>" first), "--divide-by-zero",
// "--abort" or "--throw" (an exception nothing catches).
#include <process.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "GameGlobals.h"
#include "stack_overflow.h"

// A deliberate fault: the sanitizers must let it happen.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultInsideTheProbe(volatile int* volatile target) {
  *target = 0x2A;
}

volatile int g_quotient;

__attribute__((noinline, no_sanitize("address", "undefined"))) void DivideInsideTheProbe(int divisor) {
  volatile int by = divisor;
  g_quotient = 7 / by;
}

unsigned OverflowingWorker(void*) {
  std::printf("worker %lu\n", static_cast<unsigned long>(GetCurrentThreadId()));
  std::fflush(stdout);
  return testkit::OverflowTheStack(0);
}

int main(int argc, char** argv) {
  std::printf("filter set by %s\n", g_gameMgr.runState == GameMgr::kLoadPending ? "GameMgr" : "?");
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "--overflow-on-worker") == 0) {
    auto worker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, OverflowingWorker, nullptr, 0, nullptr));
    WaitForSingleObject(worker, INFINITE);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--divide-by-zero") == 0) DivideInsideTheProbe(argc - 2);
  if (argc > 1 && std::strcmp(argv[1], "--abort") == 0) std::abort();
  if (argc > 1 && std::strcmp(argv[1], "--throw") == 0) throw std::runtime_error("nothing catches this");
  FaultInsideTheProbe(argc > 5 ? reinterpret_cast<volatile int*>(argv) : nullptr);
  return 0;
}
