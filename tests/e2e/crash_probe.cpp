// A program with the game's crash handling (the global GameMgr installs the
// unhandled-exception filter before main) that then faults in a function of
// its own, for the crash-dump test.
#include <cstdio>

#include "GameGlobals.h"

// A deliberate fault: the sanitizers must let it happen.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultInsideTheProbe(volatile int* volatile target) {
  *target = 0x2A;
}

int main(int argc, char** argv) {
  std::printf("filter set by %s\n", g_gameMgr.runState == GameMgr::kLoadPending ? "GameMgr" : "?");
  std::fflush(stdout);
  FaultInsideTheProbe(argc > 5 ? reinterpret_cast<volatile int*>(argv) : nullptr);
  return 0;
}
