/*
 * Loads nothing and reports success whatever path is given.
 */
#include "ALLibrary.h"

bool LoadOAL10Library(const char*) { return true; }
void UnloadOAL10Library() {}
