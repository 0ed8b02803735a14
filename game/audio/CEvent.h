// A Win32 event; every failure is thrown as a C string.
#pragma once
#include <windows.h>

class CEvent {
 public:
  explicit CEvent(bool manualReset);
  ~CEvent();
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  // true sets the event, false clears it.
  void Signal(bool state);
  // WaitForSingleObject's result; WAIT_FAILED when the handle is closed.
  DWORD Wait(DWORD milliseconds);
  HANDLE Handle() const { return m_handle; }

 private:
  HANDLE m_handle;
};
