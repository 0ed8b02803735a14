#include "CThreadProcessStep.h"

namespace qor {
namespace {

// How often SuspendUnless looks at its cancel condition while it waits.
constexpr DWORD kCancelPollMs = 2;

struct HoldGuard {
  CRITICAL_SECTION* lock;
  explicit HoldGuard(CRITICAL_SECTION* lock) : lock(lock) { EnterCriticalSection(lock); }
  ~HoldGuard() { LeaveCriticalSection(lock); }
};

}  // namespace

CThreadProcessStep::CThreadProcessStep() {
  InitializeCriticalSection(&holdLock);
  idleEvent.Signal(true);
  runEvent.Signal(true);
}

CThreadProcessStep::~CThreadProcessStep() { DeleteCriticalSection(&holdLock); }

DWORD CThreadProcessStep::Run() {
  for (;;) {
    stepEvent.Wait(INFINITE);
    for (;;) {
      runEvent.Wait(INFINITE);
      if (quit) return 0;
      idleEvent.Signal(false);
      // A Suspend that cleared the run event after the wait above may already
      // have seen the idle event set and returned: then hold, do not step.
      if (runEvent.Wait(0) == WAIT_OBJECT_0) break;
      idleEvent.Signal(true);
    }
    Step();
    idleEvent.Signal(true);
  }
}

void CThreadProcessStep::Signal() { stepEvent.Signal(true); }

void CThreadProcessStep::Quit() {
  quit = true;
  if (stepEvent.Handle()) stepEvent.Signal(true);
}

void CThreadProcessStep::Hold() {
  HoldGuard guard(&holdLock);
  if (holds++ == 0) runEvent.Signal(false);
}

void CThreadProcessStep::Suspend() {
  Hold();
  idleEvent.Wait(INFINITE);
}

bool CThreadProcessStep::SuspendUnless(const std::function<bool()>& cancelled) {
  Hold();
  while (idleEvent.Wait(kCancelPollMs) == WAIT_TIMEOUT) {
    if (cancelled()) {
      Resume();
      return false;
    }
  }
  return true;
}

void CThreadProcessStep::Resume() {
  HoldGuard guard(&holdLock);
  if (holds > 0) --holds;
  if (holds == 0) runEvent.Signal(true);
}

}  // namespace qor
