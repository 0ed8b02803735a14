// The ranking library's build version, exported so that a loader can check it.
#include "QorApi.h"

extern "C" QOR_API const char* orunaRankNetVersion() { return "1.0"; }
