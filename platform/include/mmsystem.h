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

// Test-only: while a test clock is set, timeGetTime returns it instead of the
// monotonic clock, so tests can drive timed game logic deterministically.
// Game code never calls these.
void timeTestSetClock(DWORD milliseconds);
void timeTestClearClock(void);
