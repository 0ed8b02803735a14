/*
 * Owns one Win32 event that starts unset; a wait that succeeds clears it again unless it was
 * created as manual-reset. Wait reports failure through its return value, not a throw.
 */
#include "CEvent.h"

CEvent::CEvent(bool manualReset) : m_handle(CreateEventA(nullptr, manualReset ? TRUE : FALSE, FALSE, nullptr)) {
  if (!m_handle) throw "CEvent::CEvent(): CreateEvent failed";
}

CEvent::~CEvent() {
  if (m_handle) CloseHandle(m_handle);
  m_handle = nullptr;
}

void CEvent::Signal(bool state) {
  if (state) {
    if (!SetEvent(m_handle)) throw "CEvent::Signal(): SetEvent failed";
  } else {
    if (!ResetEvent(m_handle)) throw "CEvent::Signal(): ResetEvent failed";
  }
}

DWORD CEvent::Wait(DWORD milliseconds) {
  if (!m_handle) return WAIT_FAILED;
  return WaitForSingleObject(m_handle, milliseconds);
}
