// A program with the game's crash handling (the global GameMgr installs the
// unhandled-exception filter before main) that then faults in a function of
// its own, for the crash-dump test: on the main thread by default, or with
// "--overflow-on-worker" a stack overflow on a thread started as the game's
// workers are.
#include <process.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "GameGlobals.h"

// Deliberate faults: the sanitizers must let them happen.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultInsideTheProbe(volatile int* volatile target) {
  *target = 0x2A;
}

volatile unsigned g_never = ~0u;

// The addition after the call keeps every frame (no loop).
__attribute__((noinline, no_sanitize("address", "undefined"))) unsigned OverflowTheProbeStack(unsigned depth) {
  volatile char frame[512];
  frame[0] = char(depth);
  if (depth == g_never) return 0;
  return OverflowTheProbeStack(depth + 1) + frame[0];
}

unsigned OverflowingWorker(void*) { return OverflowTheProbeStack(0); }

int main(int argc, char** argv) {
  std::printf("filter set by %s\n", g_gameMgr.runState == GameMgr::kLoadPending ? "GameMgr" : "?");
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "--overflow-on-worker") == 0) {
    auto worker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, OverflowingWorker, nullptr, 0, nullptr));
    WaitForSingleObject(worker, INFINITE);
    return 0;
  }
  FaultInsideTheProbe(argc > 5 ? reinterpret_cast<volatile int*>(argv) : nullptr);
  return 0;
}
