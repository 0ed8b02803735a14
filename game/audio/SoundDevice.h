// The device layer over the audio sample framework: the process's one WAV
// reader, the default output device with its context, and WAV files into
// OpenAL buffers.
#pragma once
#include <AL/al.h>

void CreateWaveLoader();
void DeleteWaveLoader();
// Opens OpenAL's default output device and makes a context on it current.
bool OpenDefaultDevice();
// Destroys the current context, closes its device and drops the device list.
void CloseDevice();
bool LoadWaveToBuffer(const char* path, ALuint buffer);
