// One thread that runs one process object's Run. Destroying it closes the
// handle only: the owner stops and joins the thread first.
#pragma once
#include "CThreadProcess.h"

class CThread {
 public:
  CThread() = default;
  ~CThread() { Close(); }
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  void Start(qor::CThreadProcess* process);
  BOOL SetPriority(int priority);
  void Wait(DWORD milliseconds);
  void Close();

 private:
  static unsigned __stdcall ThreadEntry(void* argument);

  HANDLE m_thread = nullptr;
  qor::CThreadProcess* m_process = nullptr;
};
