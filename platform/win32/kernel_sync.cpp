// Events, waits, handles and critical sections over the C++ thread library.
#include "kernel_object.h"

#include <chrono>
#include <mutex>

namespace kernel {

// Implements waitable handles and critical sections. An event's HANDLE is a pointer to a
// reference-counted Object; WaitForSingleObject calls its virtual wait, which for events ends
// here, while SetEvent raises the flag through set. The flag is read and changed under the lock,
// and testing it again on each wake-up filters out spurious ones. A zero timeout just polls.
// Critical sections are separate: each owns a recursive mutex.
bool Signal::waitFor(DWORD ms, bool consume) {
  std::unique_lock<std::mutex> guard(lock);
  auto ready = [this] { return signalled; };
  if (ms == INFINITE) {
    changed.wait(guard, ready);
  } else if (!changed.wait_for(guard, std::chrono::milliseconds(ms), ready)) {
    return false;
  }
  if (consume) signalled = false;
  return true;
}

// The flag changes under the lock, so a waiter cannot miss it between its test and its sleep.
// Waking one thread suffices for an auto-reset event, as only one can consume the signal.
void Signal::set(bool broadcast) {
  {
    std::lock_guard<std::mutex> guard(lock);
    signalled = true;
  }
  if (broadcast)
    changed.notify_all();
  else
    changed.notify_one();
}

namespace {

// A manual-reset event stays signalled until ResetEvent; otherwise each successful wait clears it,
// and two sets before a wait count as one.
struct Event : Object {
  Signal signal;
  bool manualReset;
  explicit Event(bool manual) : manualReset(manual) {}
  bool wait(DWORD ms) override { return signal.waitFor(ms, !manualReset); }
};

// Pseudo-handles of GetCurrentProcess/GetCurrentThread are not objects.
bool isPseudoHandle(HANDLE handle) {
  auto value = reinterpret_cast<intptr_t>(handle);
  return value == -1 || value == -2;
}

}  // namespace

Object* fromHandle(HANDLE handle) {
  if (handle == nullptr || isPseudoHandle(handle)) return nullptr;
  return static_cast<Object*>(handle);
}

// Relaxed order is enough because the caller already holds a reference.
void retain(Object* object) { object->refs.fetch_add(1, std::memory_order_relaxed); }

void release(Object* object) {
  // fetch_sub returns the old count, so 1 means this was the last reference. The acquire-release
  // order makes other threads' earlier writes visible before the delete.
  if (object->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
}

}  // namespace kernel

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
  auto* event = new kernel::Event(manualReset != FALSE);
  // Needs no lock, since no other thread has the handle yet.
  event->signal.signalled = initialState != FALSE;
  return static_cast<kernel::Object*>(event);
}

static kernel::Event* asEvent(HANDLE handle) { return dynamic_cast<kernel::Event*>(kernel::fromHandle(handle)); }

BOOL SetEvent(HANDLE handle) {
  kernel::Event* event = asEvent(handle);
  if (!event) return FALSE;
  event->signal.set(event->manualReset);
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  kernel::Event* event = asEvent(handle);
  if (!event) return FALSE;
  std::lock_guard<std::mutex> guard(event->signal.lock);
  event->signal.signalled = false;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  kernel::Object* object = kernel::fromHandle(handle);
  if (!object) return WAIT_FAILED;
  return object->wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
  // Pseudo-handles have no count to drop, so closing them succeeds and does nothing.
  if (handle != nullptr && kernel::isPseudoHandle(handle)) return TRUE;
  kernel::Object* object = kernel::fromHandle(handle);
  if (!object) return FALSE;
  kernel::release(object);
  return TRUE;
}

// Must run before any other call on the section. The owning thread may enter again, but must leave
// as often as it entered.
void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->impl = new std::recursive_mutex; }

void EnterCriticalSection(LPCRITICAL_SECTION section) { static_cast<std::recursive_mutex*>(section->impl)->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return static_cast<std::recursive_mutex*>(section->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) { static_cast<std::recursive_mutex*>(section->impl)->unlock(); }

// No thread may hold or be waiting for the section at this point.
void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete static_cast<std::recursive_mutex*>(section->impl);
  section->impl = nullptr;
}
