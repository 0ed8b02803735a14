// WINMM: the multimedia timer.
#pragma once
#include "windef.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0

// Milliseconds on the monotonic clock, 32 bits, wrapping. Needs no set-up, so
// static initialisers may call it.
DWORD timeGetTime(void);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
