// The C runtime's thread calls.
#pragma once
#include "windef.h"

typedef unsigned(__stdcall* _beginthreadex_proc_type)(void* argument);
// Returns the thread handle (a HANDLE for WaitForSingleObject/CloseHandle), 0 on failure.
uintptr_t _beginthreadex(void* security, unsigned stackSize, _beginthreadex_proc_type start, void* argument,
                         unsigned initFlags, unsigned* threadId);
// Ends the calling thread with the given exit code; only valid on a thread
// started by _beginthreadex or CreateThread.
[[noreturn]] void _endthreadex(unsigned exitCode);
