#include "CThread.h"

#include <process.h>

void CThread::Start(qor::CThreadProcess* runProcess) {
  if (thread) {
    if (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) throw "CThread::Start(): Thread already running";
    CloseHandle(thread);
    thread = nullptr;
  }
  process = runProcess;
  uintptr_t started = _beginthreadex(nullptr, 0, &CThread::ThreadEntry, this, 0, nullptr);
  if (!started) throw "CThread::Start(): _beginthreadex failed";
  thread = reinterpret_cast<HANDLE>(started);
}

unsigned __stdcall CThread::ThreadEntry(void* argument) {
  auto* self = static_cast<CThread*>(argument);
  _endthreadex(self->process->Run());
}

BOOL CThread::SetPriority(int priority) { return SetThreadPriority(thread, priority); }

void CThread::Wait(DWORD milliseconds) {
  if (thread) WaitForSingleObject(thread, milliseconds);
}

void CThread::Close() {
  if (thread) CloseHandle(thread);
  thread = nullptr;
}
