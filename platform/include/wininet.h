// WinINet: whether the machine is online.
#pragma once
#include "windef.h"

#define INTERNET_CONNECTION_MODEM 0x01u
#define INTERNET_CONNECTION_LAN 0x02u
#define INTERNET_CONNECTION_PROXY 0x04u
#define INTERNET_CONNECTION_OFFLINE 0x20u
#define INTERNET_CONNECTION_CONFIGURED 0x40u

// TRUE when a network interface other than loopback is up (flags then hold
// INTERNET_CONNECTION_LAN); FALSE and INTERNET_CONNECTION_OFFLINE otherwise.
// flags may be null; reserved must be 0.
BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved);
