// One step of the difficulty timeline, 12 bytes in memory and in "script.lsf".
#pragma once
#include <windows.h>

struct ScriptEntry {
  DWORD seconds;      // wall-clock seconds into the run from which the entry applies
  float mirevaSpeed;  // Mireva's move progress per second of game time
  float knifeSpeed;   // base speed of newly thrown knives; 0 refuses volleys
};
static_assert(sizeof(ScriptEntry) == 12, "ScriptEntry is a 12-byte file record");
