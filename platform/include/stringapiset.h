// KERNEL32 string conversion between wide text (WCHAR, one wchar_t per
// character: UTF-32 on Linux) and 8-bit code pages.
#pragma once
#include "windef.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

// The ANSI code page of this stand-in is Windows-1252 (one byte per
// character), whatever the process locale; GetACP reports it.
UINT GetACP(void);

// Counts of -1 mean "up to and including the NUL", and the result then counts
// the NUL too. An output count of 0 asks for the size needed. When the output
// does not fit, as many whole characters as fit are written and 0 is
// returned. Characters the code page lacks become the default character
// ('?' unless one is given) and set *usedDefaultChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideText, int wideCount, LPSTR multiByteText,
                        int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar);
// Bytes that do not decode become U+FFFD in UTF-8 and U+0080..U+00FF (the
// byte's own value) in single-byte code pages.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByteText, int multiByteCount, LPWSTR wideText,
                        int wideCount);
