/*
 * Opens and closes the OpenAL output and fills OpenAL buffers from WAV files. The wave reader and
 * the device list live in one file-wide object, while the device and context are not stored:
 * CloseDevice finds them again through the current context. LoadWaveToBuffer needs
 * CreateWaveLoader to have run, and a current context for its OpenAL calls.
 */
#include "SoundDevice.h"

#include <AL/alc.h>

#include "ALDeviceList.h"
#include "CWaves.h"

#include <windows.h>

#include <cstdio>
#include <new>

namespace {

// The framework objects the device layer keeps for the process.
struct DeviceLayer {
  CWaves* waveLoader = nullptr;
  ALDeviceList* deviceList = nullptr;
} layer;

constexpr const char* kNoSoundLine = "audio: no sound device could be opened; the game runs without sound";

// The game goes on silently without a device; the player is told so once.
bool ReportNoSound() {
  std::fprintf(stderr, "%s\n", kNoSoundLine);
  return false;
}

}  // namespace

void CreateWaveLoader() {
  delete layer.waveLoader;
  layer.waveLoader = new (std::nothrow) CWaves;
}

void DeleteWaveLoader() {
  delete layer.waveLoader;
  layer.waveLoader = nullptr;
}

bool OpenDefaultDevice() {
  delete layer.deviceList;
  layer.deviceList = new (std::nothrow) ALDeviceList;
  if (!layer.deviceList || layer.deviceList->GetNumDevices() == 0) return ReportNoSound();
  const char* name = layer.deviceList->GetDeviceName(layer.deviceList->GetDefaultDevice());
  ALCdevice* device = alcOpenDevice(name);
  if (!device) return ReportNoSound();
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    // Without a context CloseDevice could not find this device later, so it is closed here.
    alcCloseDevice(device);
    return ReportNoSound();
  }
  alcMakeContextCurrent(context);
  return true;
}

void CloseDevice() {
  ALCcontext* context = alcGetCurrentContext();
  if (context) {
    ALCdevice* device = alcGetContextsDevice(context);
    // A context must not be current when it is destroyed, and a device closes only once its
    // contexts are gone, which fixes the order of these steps.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
  delete layer.deviceList;
  layer.deviceList = nullptr;
}

bool LoadWaveToBuffer(const char* path, ALuint buffer) {
  CWaves* reader = layer.waveLoader;
  if (!reader) return false;
  WAVEID id = -1;
  if (!SUCCEEDED(reader->LoadWaveFile(path, &id))) return false;
  void* data = nullptr;
  unsigned long size = 0, frequency = 0;
  ALenum format = 0;
  bool ok = SUCCEEDED(reader->GetWaveData(id, &data)) && SUCCEEDED(reader->GetWaveSize(id, &size)) &&
            SUCCEEDED(reader->GetWaveFrequency(id, &frequency)) &&
            SUCCEEDED(reader->GetWaveALBufferFormat(id, &alGetEnumValue, &format));
  if (ok) {
    // Clears an error left by an earlier call, so the check below reports on alBufferData alone.
    alGetError();
    alBufferData(buffer, format, data, ALsizei(size), ALsizei(frequency));
    ok = alGetError() == AL_NO_ERROR;
  }
  // Reached on success and failure alike; alBufferData has copied the samples, so the reader's
  // copy can go.
  reader->DeleteWaveFile(id);
  return ok;
}
