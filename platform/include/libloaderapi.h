// KERNEL32's module loader over dlopen. A Windows library name "NAME.DLL"
// stands for the shared object "libname.so", looked for next to the program,
// then in the program's ../lib folder, then on the usual library path.
#pragma once
#include "windef.h"

HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// NULL gives the program itself.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// The program's own path when module is NULL; the count is in characters.
// A path that does not fit is cut to size - 1 characters and size is returned.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// GetModuleFileNameW is declared with the system information (sysinfoapi.h).
