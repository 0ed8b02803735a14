// Placeholder: filled by the stand-in that owns this concern.
#pragma once
#include "windef.h"
