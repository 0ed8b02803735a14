// Hooks of the stand-in layer for tests only. They belong to no Windows or
// RakNet interface, and game and library code never call them.
#pragma once
#include "windef.h"

// While a test clock is set, timeGetTime returns it instead of the monotonic
// clock, so tests can drive timed game logic deterministically.
void timeTestSetClock(DWORD milliseconds);
void timeTestClearClock(void);

// Drops this share (0 to 1) of the datagrams the peer receives, before the
// protocol sees them; a value outside is clamped. Extra latency is not
// simulated.
class RakPeerInterface;
void RakPeerTestSetLossShare(RakPeerInterface* peer, float share);
