#include "OpenALManager.h"

#include "OpenALMusic.h"
#include "OpenALSoundBank.h"
#include "SoundDevice.h"

#include <AL/al.h>
#include <mmsystem.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qor {
namespace {

constexpr DWORD kStepIntervalMs = 10;
constexpr double kFadeStepMs = 10.0;
constexpr double kResumeFadeMs = 500.0;
constexpr float kDopplerFactor = 1.0f;
constexpr float kDopplerVelocity = 343.3f;
constexpr DWORD kLockPollMs = 1;

float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

int TruncatedSteps(double steps) {
  if (!(steps > 0.0)) return steps <= double(INT_MIN) ? INT_MIN : int(steps);
  return steps >= double(INT_MAX) ? INT_MAX : int(steps);
}

}  // namespace

OpenALManager::OpenALManager() {
  InitializeCriticalSection(&lock);
  Reset();
}

OpenALManager::~OpenALManager() {
  DeleteCriticalSection(&lock);
  worker.Close();
}

void OpenALManager::Reset() {
  ManagerLock hold(*this);
  startTime = 0.0;
  resumeOffset = 0.0;
  trackLength = 0.0;
  state = kReset;
  command = kNoCommand;
  masterVolume = 1.0f;
  currentGain = 1.0f;
  track = nullptr;
  bank = nullptr;
  musicPath[0] = '\0';
  loop = false;
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  const float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  std::memcpy(listenerPosition, zero, sizeof zero);
  std::memcpy(listenerVelocity, zero, sizeof zero);
  std::memcpy(listenerOrientation, orientation, sizeof orientation);
}

bool OpenALManager::Init() {
  ManagerLock hold(*this);
  state = kInitialised;
  CreateWaveLoader();
  if (!OpenDefaultDevice()) {
    DeleteWaveLoader();
    return false;
  }
  alDopplerFactor(kDopplerFactor);
  alDopplerVelocity(kDopplerVelocity);
  alListenerf(AL_GAIN, 1.0f);
  alListenerfv(AL_POSITION, listenerPosition);
  alListenerfv(AL_ORIENTATION, listenerOrientation);
  alListenerfv(AL_VELOCITY, listenerVelocity);
  bank = new OpenALSoundBank;
  ClearQuit();  // a worker stopped by an earlier Release starts afresh
  worker.Start(this);
  worker.SetPriority(THREAD_PRIORITY_NORMAL);
  Signal();
  return true;
}

void OpenALManager::Release() {
  Quit();
  worker.Wait(INFINITE);
  DestroyTrack();
  delete bank;
  bank = nullptr;
  CloseDevice();
  DeleteWaveLoader();
}

void OpenALManager::DestroyTrack() {
  if (!track) return;
  closingTrack = true;
  delete track;
  track = nullptr;
  closingTrack = false;
}

bool OpenALManager::LoadMusic(const char* path) {
  ManagerLock hold(*this);
  // A longer path would be cut short and name another file.
  if (!path || std::strlen(path) >= kMusicPathSize) return false;
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  Stop();
  std::fclose(file);
  std::strncpy(musicPath, path, kMusicPathSize - 1);
  musicPath[kMusicPathSize - 1] = '\0';
  return true;
}

bool OpenALManager::OpenMusic() {
  ManagerLock hold(*this);
  DestroyTrack();
  track = new OpenALMusic;
  track->Init();
  bool opened = track->OpenFile(musicPath);
  trackLength = ov_time_total(&track->Decoder(), -1);
  return opened;
}

void OpenALManager::Play() {
  ManagerLock hold(*this);
  // Without an output device there is nothing to stream to.
  if (musicPath[0] == '\0' || !bank) return;
  const int previous = state;
  OpenMusic();
  startTime = double(DWORD(timeGetTime()));
  if (previous == kPaused) {
    ov_time_seek(&track->Decoder(), resumeOffset / 1000.0);
    FadeTo(currentGain, masterVolume, kResumeFadeMs);
  } else {
    resumeOffset = 0.0;
    SetGain(masterVolume);
  }
  state = kPlaying;
  track->Signal();
}

void OpenALManager::Stop() {
  ManagerLock hold(*this);
  resumeOffset = 0.0;
  if (!track) return;
  closingTrack = true;
  track->Close();
  closingTrack = false;
  DestroyTrack();
}

void OpenALManager::Pause() {
  ManagerLock hold(*this);
  if (track) {
    const double length = trackLength;
    const double position = double(DWORD(timeGetTime())) - startTime + resumeOffset;
    Stop();
    // A track with no length (it never decoded) resumes from its start.
    resumeOffset = length > 0.0 ? std::fmod(position, length * 1000.0) : 0.0;
  }
  state = kPaused;
}

void OpenALManager::FadeOut(double milliseconds) {
  // Held before the lock is taken: a Step may be waiting for the lock.
  Suspend();
  {
    ManagerLock hold(*this);
    if (track) {
      if (command != kFade && command != kFadeAlias) {
        const double steps = milliseconds / kFadeStepMs;
        gainStep = float((currentGain - 0.0f) / steps);
        fadeCount = TruncatedSteps(steps);
        fadeCounter = 0;
      }
      command = kFadeOutPause;
    }
  }
  Resume();
}

void OpenALManager::FadeTo(float from, float to, double milliseconds) {
  ManagerLock hold(*this);
  if (!track) return;
  const double steps = milliseconds / kFadeStepMs;
  gainStep = float((to - from) / steps);
  fadeCount = TruncatedSteps(steps);
  fadeCounter = fadeCount.load();
  SetCommand(kFade);
}

void OpenALManager::SetLoop(bool value) {
  ManagerLock hold(*this);
  loop = value;
  if (track) track->SetLoop(value);
}

void OpenALManager::SetMasterVolume(float volume) {
  ManagerLock hold(*this);
  masterVolume = Clamp01(volume);
  if (track) alSourcef(track->Source(), AL_GAIN, masterVolume);
}

void OpenALManager::SetGain(float gain) {
  ManagerLock hold(*this);
  currentGain = Clamp01(gain);
  if (track) alSourcef(track->Source(), AL_GAIN, currentGain);
}

void OpenALManager::SetCommand(int value) {
  ManagerLock hold(*this);
  command = value;
}

double OpenALManager::GetStartTime() { return startTime; }
double OpenALManager::GetOffset() { return resumeOffset; }

void OpenALManager::PostCommand(int value) {
  auto closing = [this] { return closingTrack.load(); };
  if (!SuspendUnless(closing)) return;
  // Never block on the lock: a closing thread holds it while it joins us.
  while (!TryEnterCriticalSection(&lock)) {
    if (closing()) {
      Resume();
      return;
    }
    Sleep(kLockPollMs);
  }
  command = value;
  Unlock();
  Resume();
}

void OpenALManager::Step() {
  bool haveTrack;
  {
    ManagerLock hold(*this);
    haveTrack = track != nullptr;
  }
  const int current = command;
  if (haveTrack && current >= kRestart && current <= kFadeAlias) {
    switch (current) {
      case kRestart: {
        ManagerLock hold(*this);
        Stop();
        if (loop) Play();
        command = kNoCommand;
      }
        break;
      case kFade:
      case kFadeAlias:
        if (fadeCounter-- > 0) {
          SetGain(currentGain + gainStep);
          Sleep(kStepIntervalMs);
          Signal();
          return;
        }
        command = kNoCommand;
        break;
      case kFadeOutPause:
        if (fadeCounter++ < fadeCount) {
          SetGain(currentGain - gainStep);
          Sleep(kStepIntervalMs);
          Signal();
          return;
        }
        Pause();
        command = kNoCommand;
        break;
    }
  }
  Sleep(kStepIntervalMs);
  Signal();
}

}  // namespace qor
