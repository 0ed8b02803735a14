// How the DbgHelp stand-in tells the KERNEL32 stand-in which dump it has
// just written, so that the line printed once the unhandled-exception filter
// has run can name it. The program defines the function; DbgHelp finds it in
// the program, as it finds WriteFile.
#pragma once
#include <windows.h>

// `file` is the handle the dump went to; `written` whether all of it did.
// Async-signal-safe: it copies the path and allocates nothing.
extern "C" void kernelNoteCrashDump(HANDLE file, BOOL written);
