#include "CEvent.h"

CEvent::CEvent(bool manualReset) : handle(CreateEventA(nullptr, manualReset ? TRUE : FALSE, FALSE, nullptr)) {
  if (!handle) throw "CEvent::CEvent(): CreateEvent failed";
}

CEvent::~CEvent() {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

void CEvent::Signal(bool state) {
  if (state) {
    if (!SetEvent(handle)) throw "CEvent::Signal(): SetEvent failed";
  } else {
    if (!ResetEvent(handle)) throw "CEvent::Signal(): ResetEvent failed";
  }
}

DWORD CEvent::Wait(DWORD milliseconds) {
  if (!handle) return WAIT_FAILED;
  return WaitForSingleObject(handle, milliseconds);
}
