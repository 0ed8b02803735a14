// Threads over POSIX threads. A thread's handle is signalled once its routine
// has returned (or it called _endthreadex), so WaitForSingleObject joins it.
#include <process.h>

#include "kernel_object.h"
#include "stderr_line.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <functional>

namespace kernel {
namespace {

struct Thread : Object {
  Signal finished;
  std::function<DWORD()> routine;
  DWORD exitCode = STILL_ACTIVE;
  bool wait(DWORD ms) override { return finished.waitFor(ms, false); }
};

thread_local Thread* currentThread = nullptr;

// What these threads cannot do is said once, the first time a caller asks.
std::atomic<bool> terminateWarned{false};
std::atomic<bool> priorityWarned{false};

// Marks the thread finished however its routine leaves: return, _endthreadex
// (forced unwinding runs this destructor) or an exception on its way out.
struct FinishOnExit {
  Thread* thread;
  ~FinishOnExit() {
    thread->finished.set(true);
    release(thread);
  }
};

void* threadMain(void* argument) {
  auto* thread = static_cast<Thread*>(argument);
  currentThread = thread;
  SignalStack signalStack;  // so that a stack overflow here still reaches the filter
  FinishOnExit finish{thread};
  DWORD code = thread->routine();
  thread->exitCode = code;
  return nullptr;
}

HANDLE startThread(std::function<DWORD()> routine, DWORD* threadId) {
  auto* thread = new Thread;
  thread->routine = std::move(routine);
  retain(thread);  // the running thread's own reference
  pthread_t id;
  if (pthread_create(&id, nullptr, threadMain, thread) != 0) {
    release(thread);
    release(thread);
    return nullptr;
  }
  pthread_detach(id);
  if (threadId) *threadId = 0;
  return static_cast<Object*>(thread);
}

Thread* asThread(HANDLE handle) { return dynamic_cast<Thread*>(fromHandle(handle)); }

}  // namespace
}  // namespace kernel

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId) {
  return kernel::startThread([start, parameter] { return start(parameter); }, threadId);
}

uintptr_t _beginthreadex(void*, unsigned, _beginthreadex_proc_type start, void* argument, unsigned,
                         unsigned* threadId) {
  DWORD id = 0;
  HANDLE handle = kernel::startThread([start, argument] { return DWORD(start(argument)); }, &id);
  if (threadId) *threadId = id;
  return reinterpret_cast<uintptr_t>(handle);
}

void _endthreadex(unsigned exitCode) {
  if (kernel::currentThread) kernel::currentThread->exitCode = exitCode;
  pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE handle, DWORD exitCode) {
  kernel::Thread* thread = kernel::asThread(handle);
  if (!thread) return FALSE;
  if (thread->wait(0)) return TRUE;
  platform::sayOnce(kernel::terminateWarned, "TerminateThread: not supported here; the thread keeps running");
  return FALSE;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  kernel::Thread* thread = kernel::asThread(handle);
  if (!thread || !exitCode) return FALSE;
  *exitCode = thread->wait(0) ? thread->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL SetThreadPriority(HANDLE, int priority) {
  if (priority != THREAD_PRIORITY_NORMAL)
    platform::sayOnce(kernel::priorityWarned,
                      "SetThreadPriority: not supported here; the thread keeps its normal priority");
  return TRUE;
}

DWORD GetCurrentThreadId(void) { return static_cast<DWORD>(syscall(SYS_gettid)); }
HANDLE GetCurrentThread(void) { return reinterpret_cast<HANDLE>(intptr_t(-2)); }
HANDLE GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(intptr_t(-1)); }
DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }
