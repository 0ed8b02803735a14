// The support library's build version, exported so that a loader can check it.
#include "QorApi.h"

extern "C" QOR_API const char* qorVersion() { return "1.0"; }
