// The unhandled-exception filter, fed by fatal signals and by C++ exceptions
// that nothing catches (std::terminate runs on the throwing thread, so every
// thread is covered), and the one line on stderr that says, once the filter
// has run, what crashed and where its dump went. The error mode is only
// recorded.
#include <windows.h>

#include "kernel_dump_note.h"
#include "kernel_object.h"

#include <errno.h>
#include <signal.h>
#include <sys/syscall.h>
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
// The crash line and the dump path it names, preformatted in fixed buffers:
// the signal handler may not allocate.
constexpr size_t kCrashLineSize = 1536;
constexpr size_t kDumpPathSize = 1024;

struct CrashState {
  std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> filter{nullptr};
  std::atomic<UINT> errorMode{0};
  std::atomic<bool> installed{false};
  // Only the first fatal event reaches the filter; a fault inside the filter
  // (or the abort that follows terminate) takes the default course.
  std::atomic<bool> entered{false};
  std::terminate_handler previousTerminate = nullptr;
  kernel::SignalStack* filterThreadStack = nullptr;  // never freed
  // The dump DbgHelp reported while the filter ran (empty: none).
  char dumpPath[kDumpPathSize] = {};
  std::atomic<bool> dumpWritten{false};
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

const char* signalName(int signo) {
  switch (signo) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "a fatal signal";
  }
}

// Appends to a fixed buffer, cutting what does not fit.
struct LineBuffer {
  char text[kCrashLineSize];
  size_t length = 0;

  void add(const char* part) {
    while (*part && length < sizeof text) text[length++] = *part++;
  }
  void addNumber(unsigned long value) {
    char digits[24];
    size_t n = 0;
    do digits[n++] = char('0' + value % 10);
    while ((value /= 10) != 0);
    while (n > 0 && length < sizeof text) text[length++] = digits[--n];
  }
};

// "veltramos: crashed (SIGSEGV on thread 'main'); a crash dump was written
// to ./dump_20270105020203.dmp", or that none could be written. The main
// thread is named; others, which have no names, go by their thread id.
void reportCrash(DWORD code, int signo) {
  CrashState& state = crashState();
  LineBuffer line;
  line.add(program_invocation_short_name);
  line.add(": crashed (");
  line.add(code == EXCEPTION_CPLUSPLUS ? "uncaught exception" : signalName(signo));
  const pid_t thread = pid_t(syscall(SYS_gettid));
  if (thread == getpid()) {
    line.add(" on thread 'main'");
  } else {
    line.add(" on thread ");
    line.addNumber(static_cast<unsigned long>(thread));
  }
  line.add("); ");
  if (state.dumpWritten.load() && state.dumpPath[0]) {
    line.add("a crash dump was written to ");
    const char* path = state.dumpPath;
    const bool hasFolder = path[0] == '/' || std::strncmp(path, "./", 2) == 0 || std::strncmp(path, "../", 3) == 0;
    if (!hasFolder) line.add("./");
    line.add(path);
  } else {
    line.add("no crash dump could be written");
  }
  if (line.length == sizeof line.text) --line.length;
  line.text[line.length++] = '\n';
  for (size_t done = 0; done < line.length;) {
    const ssize_t n = write(STDERR_FILENO, line.text + done, line.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
}

// Hands one fatal event to the filter and says how it ended; returns only
// when the filter asked for the default course (or there is none).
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
  state.dumpWritten = false;
  state.dumpPath[0] = '\0';
  const LONG verdict = filter(&pointers);
  reportCrash(code, signo);
  if (verdict == EXCEPTION_EXECUTE_HANDLER) _exit(128 + signo);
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

extern "C" __attribute__((visibility("default"))) void kernelNoteCrashDump(HANDLE file, BOOL written) {
  CrashState& state = crashState();
  const char* path = kernel::filePath(file);
  size_t n = 0;
  if (path)
    for (; path[n] && n + 1 < kDumpPathSize; ++n) state.dumpPath[n] = path[n];
  state.dumpPath[n] = '\0';
  state.dumpWritten = path && written;
}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  if (filter) installHandlers();
  return crashState().filter.exchange(filter);
}

UINT SetErrorMode(UINT mode) { return crashState().errorMode.exchange(mode); }
UINT GetErrorMode(void) { return crashState().errorMode.load(); }

DWORD GetLastError(void) { return lastError; }
void SetLastError(DWORD error) { lastError = error; }
