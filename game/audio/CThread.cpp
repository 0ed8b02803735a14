/*
 * Runs a process object's Run on a C runtime thread and ends that thread with Run's result as exit
 * code.
 */
#include "CThread.h"

#include <process.h>

void CThread::Start(qor::CThreadProcess* runProcess) {
  if (m_thread) {
    // A wait of 0 ms only polls: a timeout means the thread still runs, otherwise the finished
    // thread's handle is closed and a new start is allowed.
    if (WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT) throw "CThread::Start(): Thread already running";
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  // Set before the thread exists, because ThreadEntry reads it straight away.
  m_process = runProcess;
  uintptr_t started = _beginthreadex(nullptr, 0, &CThread::ThreadEntry, this, 0, nullptr);
  if (!started) throw "CThread::Start(): _beginthreadex failed";
  m_thread = reinterpret_cast<HANDLE>(started);
}

unsigned __stdcall CThread::ThreadEntry(void* argument) {
  auto* self = static_cast<CThread*>(argument);
  _endthreadex(self->m_process->Run());
}

BOOL CThread::SetPriority(int priority) { return SetThreadPriority(m_thread, priority); }

void CThread::Wait(DWORD milliseconds) {
  if (m_thread) WaitForSingleObject(m_thread, milliseconds);
}

void CThread::Close() {
  if (m_thread) CloseHandle(m_thread);
  m_thread = nullptr;
}
