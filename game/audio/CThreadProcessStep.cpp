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
  InitializeCriticalSection(&m_holdLock);
  m_idleEvent.Signal(true);
  m_runEvent.Signal(true);
}

CThreadProcessStep::~CThreadProcessStep() { DeleteCriticalSection(&m_holdLock); }

DWORD CThreadProcessStep::Run() {
  for (;;) {
    m_stepEvent.Wait(INFINITE);
    for (;;) {
      m_runEvent.Wait(INFINITE);
      if (m_quit) return 0;
      m_idleEvent.Signal(false);
      // A Suspend that cleared the run event after the wait above may already
      // have seen the idle event set and returned: then hold, do not step.
      if (m_runEvent.Wait(0) == WAIT_OBJECT_0) break;
      m_idleEvent.Signal(true);
    }
    Step();
    m_idleEvent.Signal(true);
  }
}

void CThreadProcessStep::Signal() { m_stepEvent.Signal(true); }

void CThreadProcessStep::Quit() {
  m_quit = true;
  if (m_stepEvent.Handle()) m_stepEvent.Signal(true);
}

void CThreadProcessStep::Hold() {
  HoldGuard guard(&m_holdLock);
  if (m_holds++ == 0) m_runEvent.Signal(false);
}

void CThreadProcessStep::Suspend() {
  Hold();
  m_idleEvent.Wait(INFINITE);
}

bool CThreadProcessStep::SuspendUnless(const std::function<bool()>& cancelled) {
  Hold();
  while (m_idleEvent.Wait(kCancelPollMs) == WAIT_TIMEOUT) {
    if (cancelled()) {
      Resume();
      return false;
    }
  }
  return true;
}

void CThreadProcessStep::Resume() {
  HoldGuard guard(&m_holdLock);
  if (m_holds > 0) --m_holds;
  if (m_holds == 0) m_runEvent.Signal(true);
}

}  // namespace qor
