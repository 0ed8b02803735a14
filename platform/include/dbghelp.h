// DbgHelp: minidumps. The Linux stand-in is its own shared library, loaded at
// run time with LoadLibraryA("DBGHELP.DLL"); its dumps follow the minidump
// format that Linux tools (lldb, breakpad's tools) read for Linux processes.
#pragma once
#include <windows.h>

typedef enum _MINIDUMP_TYPE {
  MiniDumpNormal = 0x00000000,
  MiniDumpWithDataSegs = 0x00000001,
  MiniDumpWithFullMemory = 0x00000002,
  MiniDumpWithHandleData = 0x00000004,
} MINIDUMP_TYPE;

typedef struct _MINIDUMP_EXCEPTION_INFORMATION {
  DWORD ThreadId;
  PEXCEPTION_POINTERS ExceptionPointers;
  BOOL ClientPointers;
} MINIDUMP_EXCEPTION_INFORMATION, *PMINIDUMP_EXCEPTION_INFORMATION;

typedef struct _MINIDUMP_USER_STREAM_INFORMATION MINIDUMP_USER_STREAM_INFORMATION, *PMINIDUMP_USER_STREAM_INFORMATION;
typedef struct _MINIDUMP_CALLBACK_INFORMATION MINIDUMP_CALLBACK_INFORMATION, *PMINIDUMP_CALLBACK_INFORMATION;

// Writes a dump of the calling process: header, stream directory, system
// information, the exception with the faulting thread's registers, that
// thread's stack memory, and the loaded modules. Only the calling process can
// be dumped; TRUE when the whole file was written.
extern "C" BOOL WINAPI MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                                         PMINIDUMP_EXCEPTION_INFORMATION exceptionParam,
                                         PMINIDUMP_USER_STREAM_INFORMATION userStreamParam,
                                         PMINIDUMP_CALLBACK_INFORMATION callbackParam);
