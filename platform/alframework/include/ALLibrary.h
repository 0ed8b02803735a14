// Run-time loader of the OpenAL library. OpenAL Soft is linked directly, so
// loading always succeeds and unloading does nothing.
#pragma once

bool LoadOAL10Library(const char* libraryPath);
void UnloadOAL10Library();
