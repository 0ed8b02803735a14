/*
 * Catches exceptions that nothing else handles and lets the derived class decide what to do. The
 * constructor registers the object and installs the filter, the filter passes control to
 * OnException, and that may call WriteDump, which uses the exception pointers stored just before.
 */
#include "CMiniDump.h"

#include <dbghelp.h>

namespace {

// DbgHelp's function, found at run time.
using MiniDumpWriter = decltype(&MiniDumpWriteDump);

}  // namespace

CMiniDump* CMiniDump::s_instance = nullptr;

CMiniDump::CMiniDump() : m_exceptionPointers(nullptr) {
  // Windows calls the filter as a plain function without an object, so it finds its object here.
  s_instance = this;
  m_previousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  m_previousFilter = SetUnhandledExceptionFilter(CMiniDump::ExceptionFilter);
}

CMiniDump::~CMiniDump() { Restore(); }

// Puts back the values saved by the constructor, so a second call sets the same ones again.
void CMiniDump::Restore() {
  SetUnhandledExceptionFilter(m_previousFilter);
  SetErrorMode(m_previousErrorMode);
}

LONG WINAPI CMiniDump::ExceptionFilter(EXCEPTION_POINTERS* pointers) {
  if (!s_instance) return EXCEPTION_CONTINUE_SEARCH;
  s_instance->m_exceptionPointers = pointers;
  return s_instance->OnException() ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}

bool CMiniDump::WriteDump(const char* path) {
  HMODULE dbghelp = LoadLibraryA("DBGHELP.DLL");  // never freed: the process is ending
  if (!dbghelp) return false;
  auto writeDump =
      reinterpret_cast<MiniDumpWriter>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
  if (!writeDump) return false;
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  MINIDUMP_EXCEPTION_INFORMATION information;
  // The filter runs on the thread that raised the exception, so the current thread is the one to
  // record.
  information.ThreadId = GetCurrentThreadId();
  information.ExceptionPointers = m_exceptionPointers;
  // The pointers belong to this process's own address space.
  information.ClientPointers = FALSE;
  BOOL written =
      writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &information, nullptr, nullptr);
  CloseHandle(file);
  return written != FALSE;
}
