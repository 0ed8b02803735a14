// The Windows interfaces the game and the ranking library call, as the Linux
// stand-ins provide them. Each header below is one concern of the stand-in.
#pragma once
#include "windef.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "stringapiset.h"
#include "sysinfoapi.h"
