// The Windows build's icon and cursor ids, the resources veltramos.rc
// compiles in; the entry point loads them with LoadIconA and LoadCursorA.
#pragma once
#include <windows.h>

constexpr WORD kIconResource = 119;
constexpr WORD kCursorResource = 102;
