// A worker process whose thread runs one Step per Signal, and which other
// threads can hold between two steps (Suspend) and release (Resume).
#pragma once
#include "CEvent.h"
#include "CThreadProcess.h"

#include <atomic>
#include <functional>

namespace qor {

class CThreadProcessStep : public CThreadProcess {
 public:
  CThreadProcessStep();
  ~CThreadProcessStep();
  CThreadProcessStep(const CThreadProcessStep&) = delete;
  CThreadProcessStep& operator=(const CThreadProcessStep&) = delete;

  DWORD Run() override;
  virtual void Step() {}

  void Signal();
  void Quit();
  // On return no Step runs, and none starts before the matching Resume.
  // Holds from several threads nest: the worker goes on after the last Resume.
  void Suspend();
  // Suspend that gives up (and releases its hold again) when `cancelled` turns
  // true while a running Step has not yet ended; false when it gave up.
  bool SuspendUnless(const std::function<bool()>& cancelled);
  void Resume();

 protected:
  // Lets a worker that was told to quit be started again on a new thread.
  void ClearQuit() { m_quit = false; }

 private:
  void Hold();

  CEvent m_stepEvent{false};
  CEvent m_idleEvent{true};
  CEvent m_runEvent{true};
  std::atomic<bool> m_quit{false};
  // Number of holds not yet released; the run event is clear while it is not 0.
  CRITICAL_SECTION m_holdLock;
  int m_holds = 0;
};

}  // namespace qor
