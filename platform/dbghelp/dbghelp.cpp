// MiniDumpWriteDump: the dump of the calling process, written through the
// program's own WriteFile; the program's KERNEL32 stand-in is told which file
// it was, for its crash line.
#include <dbghelp.h>

#include <unistd.h>

#include "../win32/kernel_dump_note.h"
#include "minidump_writer.h"

// A program without the stand-in's crash line still gets its dump.
#pragma weak kernelNoteCrashDump

extern "C" __attribute__((visibility("default"))) BOOL WINAPI
MiniDumpWriteDump(HANDLE, DWORD processId, HANDLE file, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION exceptionParam,
                  PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION) {
  if (processId != DWORD(getpid()) || file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD threadId = exceptionParam ? exceptionParam->ThreadId : DWORD(gettid());
  const EXCEPTION_POINTERS* pointers = exceptionParam ? exceptionParam->ExceptionPointers : nullptr;
  std::vector<uint8_t> dump = minidump::buildDump(threadId, pointers);
  DWORD written = 0;
  const BOOL whole =
      WriteFile(file, dump.data(), DWORD(dump.size()), &written, nullptr) && written == dump.size() ? TRUE : FALSE;
  if (kernelNoteCrashDump) kernelNoteCrashDump(file, whole);
  return whole;
}
