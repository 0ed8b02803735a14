// The unhandled-exception filter, fed by fatal signals and by C++ exceptions
// that nothing catches (std::terminate runs on the throwing thread, so every
// thread is covered). The error mode is only recorded.
#include <windows.h>

#include "kernel_object.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler when the fault is a stack overflow.
constexpr size_t kAltStackSize = 64 * 1024;

struct CrashState {
  std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> filter{nullptr};
  std::atomic<UINT> errorMode{0};
  std::atomic<bool> installed{false};
  // Only the first fatal event reaches the filter; a fault inside the filter
  // (or the abort that follows terminate) takes the default course.
  std::atomic<bool> entered{false};
  std::terminate_handler previousTerminate = nullptr;
  kernel::SignalStack* filterThreadStack = nullptr;  // never freed
};

CrashState& crashState() {
  static CrashState state;
  return state;
}

thread_local DWORD lastError = 0;

DWORD exceptionCodeOf(int signo, int code) {
  switch (signo) {
    case SIGSEGV:
      return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
      return EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
      return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
      return code == FPE_INTDIV   ? EXCEPTION_INT_DIVIDE_BY_ZERO
             : code == FPE_INTOVF ? EXCEPTION_INT_OVERFLOW
             : code == FPE_FLTDIV ? EXCEPTION_FLT_DIVIDE_BY_ZERO
                                  : EXCEPTION_FLT_INVALID_OPERATION;
    default:
      return STATUS_FATAL_APP_EXIT;
  }
}

void fillContext(CONTEXT& context, const ucontext_t* uc) {
  std::memset(&context, 0, sizeof context);
#if defined(__x86_64__)
  const greg_t* r = uc->uc_mcontext.gregs;
  context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS;
  context.Rax = r[REG_RAX];
  context.Rcx = r[REG_RCX];
  context.Rdx = r[REG_RDX];
  context.Rbx = r[REG_RBX];
  context.Rsp = r[REG_RSP];
  context.Rbp = r[REG_RBP];
  context.Rsi = r[REG_RSI];
  context.Rdi = r[REG_RDI];
  context.R8 = r[REG_R8];
  context.R9 = r[REG_R9];
  context.R10 = r[REG_R10];
  context.R11 = r[REG_R11];
  context.R12 = r[REG_R12];
  context.R13 = r[REG_R13];
  context.R14 = r[REG_R14];
  context.R15 = r[REG_R15];
  context.Rip = r[REG_RIP];
  context.EFlags = static_cast<DWORD>(r[REG_EFL]);
  context.SegCs = static_cast<WORD>(r[REG_CSGSFS] & 0xffff);
  context.SegGs = static_cast<WORD>((r[REG_CSGSFS] >> 16) & 0xffff);
  context.SegFs = static_cast<WORD>((r[REG_CSGSFS] >> 32) & 0xffff);
#elif defined(__aarch64__)
  context.ContextFlags = CONTEXT_CONTROL;
  context.Rip = uc->uc_mcontext.pc;
  context.Rsp = uc->uc_mcontext.sp;
  context.Rbp = uc->uc_mcontext.regs[29];
#else
  (void)uc;
#endif
}

// Hands one fatal event to the filter; returns only when the filter asked
// for the default course (or there is none).
void runFilter(DWORD code, void* address, int signo, const ucontext_t* uc, ULONG_PTR faultAddress) {
  CrashState& state = crashState();
  LPTOP_LEVEL_EXCEPTION_FILTER filter = state.filter.load();
  if (!filter || state.entered.exchange(true)) return;

  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = address;
  if (code == EXCEPTION_ACCESS_VIOLATION) {
    record.NumberParameters = 2;
    record.ExceptionInformation[1] = faultAddress;
  }
  CONTEXT context;
  fillContext(context, uc);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (filter(&pointers) == EXCEPTION_EXECUTE_HANDLER) _exit(128 + signo);
}

void restoreDefault(int signo) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
}

void onFatalSignal(int signo, siginfo_t* info, void* ucontext) {
  auto* uc = static_cast<ucontext_t*>(ucontext);
  CONTEXT probe;
  fillContext(probe, uc);
  runFilter(exceptionCodeOf(signo, info->si_code), reinterpret_cast<void*>(probe.Rip), signo, uc,
            reinterpret_cast<ULONG_PTR>(info->si_addr));
  // Default course: die of the same signal (a fault re-executes and re-raises).
  restoreDefault(signo);
  if (signo == SIGABRT || info->si_code <= 0) raise(signo);
}

[[noreturn]] void onTerminate() {
  ucontext_t uc;
  getcontext(&uc);
  runFilter(EXCEPTION_CPLUSPLUS, __builtin_return_address(0), SIGABRT, &uc, 0);
  std::terminate_handler previous = crashState().previousTerminate;
  if (previous && previous != onTerminate) previous();
  restoreDefault(SIGABRT);
  abort();
}

void installHandlers() {
  CrashState& state = crashState();
  if (state.installed.exchange(true)) return;
  // The thread that sets the filter keeps this stack to the end; threads
  // started by the stand-in get their own (kernel_thread.cpp).
  state.filterThreadStack = new kernel::SignalStack;
  for (int signo : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, nullptr);
  }
  state.previousTerminate = std::set_terminate(onTerminate);
}

}  // namespace

namespace kernel {

SignalStack::SignalStack() : m_memory(new char[kAltStackSize]) {
  stack_t alt{};
  alt.ss_sp = m_memory;
  alt.ss_size = kAltStackSize;
  m_installed = sigaltstack(&alt, &m_previous) == 0;
}

SignalStack::~SignalStack() {
  // Put back what the thread had (or none): a sanitizer's runtime frees its
  // own at thread exit, whatever stack is installed then.
  if (m_installed) sigaltstack(&m_previous, nullptr);
  delete[] m_memory;
}

}  // namespace kernel

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  if (filter) installHandlers();
  return crashState().filter.exchange(filter);
}

UINT SetErrorMode(UINT mode) { return crashState().errorMode.exchange(mode); }
UINT GetErrorMode(void) { return crashState().errorMode.load(); }

DWORD GetLastError(void) { return lastError; }
void SetLastError(DWORD error) { lastError = error; }
