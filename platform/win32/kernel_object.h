// Kernel objects behind HANDLEs: reference counted, waitable. Private to the
// KERNEL32 stand-in.
#pragma once
#include <windows.h>

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kernel {

struct Object {
  std::atomic<int> refs{1};
  virtual ~Object() = default;
  // Blocks up to `ms` (INFINITE for ever) until signalled; true when it was.
  virtual bool wait(DWORD ms) = 0;
};

// A signal with a lock and a condition: the common body of events and threads.
struct Signal {
  std::mutex lock;
  std::condition_variable changed;
  bool signalled = false;

  // Waits until `signalled`; `consume` clears it for an auto-reset event.
  bool waitFor(DWORD ms, bool consume);
  void set(bool broadcast);
};

Object* fromHandle(HANDLE handle);
// The path a file handle from CreateFileA was opened with; null for any
// other handle. Allocates nothing, so a signal handler may ask.
const char* filePath(HANDLE handle);
void retain(Object* object);
void release(Object* object);

// The calling thread's own stack for the fatal-signal handler, for as long as
// this object lives (it puts back the one the thread had): without it a stack
// overflow on that thread cannot run the handler, and no dump is written.
class SignalStack {
 public:
  SignalStack();
  ~SignalStack();
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

 private:
  char* m_memory;
  stack_t m_previous{};
  bool m_installed = false;
};

}  // namespace kernel
