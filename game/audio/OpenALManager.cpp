/*
 * Opens the device, keeps one track and moves it between playing, paused and stopped. Game calls
 * change the fields under the recursive lock, so Play can call OpenMusic and SetGain while holding
 * it. Timed work goes through m_command: the worker's Step signals itself again, moves the gain
 * one step per pass and ends a fade-out in Pause, whose stored offset the next Play seeks to. A
 * thread that needs both the worker's hold and the lock takes the hold first.
 */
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

// Casting a double beyond int's range is undefined, so both ends are clamped. The fraction is
// dropped: 1005 ms / 10 = 100.5 gives 100 steps. A duration of 0 gives a count of 0, so its
// infinite gain step is not applied.
int TruncatedSteps(double steps) {
  if (!(steps > 0.0)) return steps <= double(INT_MIN) ? INT_MIN : int(steps);
  return steps >= double(INT_MAX) ? INT_MAX : int(steps);
}

}  // namespace

OpenALManager::OpenALManager() {
  InitializeCriticalSection(&m_lock);
  Reset();
}

OpenALManager::~OpenALManager() {
  // No join happens here: Release must already have ended the worker, since a running Step would
  // enter the deleted lock.
  DeleteCriticalSection(&m_lock);
  m_worker.Close();
}

void OpenALManager::Reset() {
  ManagerLock hold(*this);
  m_startTime = 0.0;
  m_resumeOffset = 0.0;
  m_trackLength = 0.0;
  m_state = kReset;
  m_command = kNoCommand;
  m_masterVolume = 1.0f;
  m_currentGain = 1.0f;
  m_track = nullptr;
  m_bank = nullptr;
  m_musicPath[0] = '\0';
  m_loop = false;
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  const float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  std::memcpy(m_listenerPosition, zero, sizeof zero);
  std::memcpy(m_listenerVelocity, zero, sizeof zero);
  std::memcpy(m_listenerOrientation, orientation, sizeof orientation);
}

bool OpenALManager::Init() {
  ManagerLock hold(*this);
  m_state = kInitialised;
  CreateWaveLoader();
  if (!OpenDefaultDevice()) {
    DeleteWaveLoader();
    return false;
  }
  alDopplerFactor(kDopplerFactor);
  alDopplerVelocity(kDopplerVelocity);
  alListenerf(AL_GAIN, 1.0f);
  alListenerfv(AL_POSITION, m_listenerPosition);
  alListenerfv(AL_ORIENTATION, m_listenerOrientation);
  alListenerfv(AL_VELOCITY, m_listenerVelocity);
  m_bank = new OpenALSoundBank;
  ClearQuit();  // a worker stopped by an earlier Release starts afresh
  m_worker.Start(this);
  m_worker.SetPriority(THREAD_PRIORITY_NORMAL);
  Signal();
  return true;
}

// Joins the worker without taking the lock, because a Step in progress may be waiting for it. The
// track goes before the device that its source lives on.
void OpenALManager::Release() {
  Quit();
  m_worker.Wait(INFINITE);
  DestroyTrack();
  delete m_bank;
  m_bank = nullptr;
  CloseDevice();
  DeleteWaveLoader();
}

void OpenALManager::DestroyTrack() {
  if (!m_track) return;
  m_closingTrack = true;
  delete m_track;
  m_track = nullptr;
  m_closingTrack = false;
}

bool OpenALManager::LoadMusic(const char* path) {
  ManagerLock hold(*this);
  // A longer path would be cut short and name another file.
  if (!path || std::strlen(path) >= kMusicPathSize) return false;
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  // Comes after the test open, so a missing file leaves the current track playing and its path in
  // place.
  Stop();
  std::fclose(file);
  std::strncpy(m_musicPath, path, kMusicPathSize - 1);
  m_musicPath[kMusicPathSize - 1] = '\0';
  return true;
}

bool OpenALManager::OpenMusic() {
  ManagerLock hold(*this);
  DestroyTrack();
  m_track = new OpenALMusic;
  m_track->Init();
  bool opened = m_track->OpenFile(m_musicPath);
  m_trackLength = ov_time_total(&m_track->Decoder(), -1);
  return opened;
}

void OpenALManager::Play() {
  ManagerLock hold(*this);
  // Without an output device there is nothing to stream to.
  if (m_musicPath[0] == '\0' || !m_bank) return;
  const int previous = m_state;
  OpenMusic();
  m_startTime = double(DWORD(timeGetTime()));
  if (previous == kPaused) {
    ov_time_seek(&m_track->Decoder(), m_resumeOffset / 1000.0);
    FadeTo(m_currentGain, m_masterVolume, kResumeFadeMs);
  } else {
    m_resumeOffset = 0.0;
    SetGain(m_masterVolume);
  }
  // Set before the Signal: the track's Step returns at once if it does not find the playing state.
  m_state = kPlaying;
  m_track->Signal();
}

void OpenALManager::Stop() {
  ManagerLock hold(*this);
  m_resumeOffset = 0.0;
  if (!m_track) return;
  // The flag is up while Close joins the streaming thread. That thread may be in PostCommand,
  // wanting the lock held here; it sees the flag and gives up.
  m_closingTrack = true;
  m_track->Close();
  m_closingTrack = false;
  DestroyTrack();
}

void OpenALManager::Pause() {
  ManagerLock hold(*this);
  if (m_track) {
    const double length = m_trackLength;
    // Milliseconds since Play plus the offset it began at, taken before Stop zeroes that offset. A
    // looping 60 s track paused 75 s after a start from 0 gives fmod(75000, 60000) = 15000, so it
    // resumes at 15 s.
    const double position = double(DWORD(timeGetTime())) - m_startTime + m_resumeOffset;
    Stop();
    // A track with no length (it never decoded) resumes from its start.
    m_resumeOffset = length > 0.0 ? std::fmod(position, length * 1000.0) : 0.0;
  }
  m_state = kPaused;
}

void OpenALManager::FadeOut(double milliseconds) {
  // Held before the lock is taken: a Step may be waiting for the lock.
  Suspend();
  {
    ManagerLock hold(*this);
    if (m_track) {
      // A running fade keeps its step and counter and is walked back: with 20 of 50 fade-in steps
      // done the counter is 30, so the fade-out counts from 30 to 50 and takes those 20 steps off
      // again, whatever `milliseconds` says. Otherwise 1000 ms from gain 1.0 gives 100 steps of
      // 0.01.
      if (m_command != kFade && m_command != kFadeAlias) {
        const double steps = milliseconds / kFadeStepMs;
        m_gainStep = float((m_currentGain - 0.0f) / steps);
        m_fadeCount = TruncatedSteps(steps);
        m_fadeCounter = 0;
      }
      m_command = kFadeOutPause;
    }
  }
  Resume();
}

void OpenALManager::FadeTo(float from, float to, double milliseconds) {
  ManagerLock hold(*this);
  if (!m_track) return;
  const double steps = milliseconds / kFadeStepMs;
  m_gainStep = float((to - from) / steps);
  m_fadeCount = TruncatedSteps(steps);
  m_fadeCounter = m_fadeCount.load();
  SetCommand(kFade);
}

void OpenALManager::SetLoop(bool value) {
  ManagerLock hold(*this);
  m_loop = value;
  if (m_track) m_track->SetLoop(value);
}

void OpenALManager::SetMasterVolume(float volume) {
  ManagerLock hold(*this);
  m_masterVolume = Clamp01(volume);
  if (m_track) alSourcef(m_track->Source(), AL_GAIN, m_masterVolume);
}

void OpenALManager::SetGain(float gain) {
  ManagerLock hold(*this);
  m_currentGain = Clamp01(gain);
  if (m_track) alSourcef(m_track->Source(), AL_GAIN, m_currentGain);
}

void OpenALManager::SetCommand(int value) {
  ManagerLock hold(*this);
  m_command = value;
}

double OpenALManager::GetStartTime() { return m_startTime; }
double OpenALManager::GetOffset() { return m_resumeOffset; }

void OpenALManager::PostCommand(int value) {
  auto closing = [this] { return m_closingTrack.load(); };
  // Waits for a running Step to end, as that Step may finish by setting kNoCommand and would wipe
  // out the posted command.
  if (!SuspendUnless(closing)) return;
  // Never block on the lock: a closing thread holds it while it joins us.
  while (!TryEnterCriticalSection(&m_lock)) {
    if (closing()) {
      Resume();
      return;
    }
    Sleep(kLockPollMs);
  }
  m_command = value;
  Unlock();
  Resume();
}

void OpenALManager::Step() {
  bool haveTrack;
  {
    ManagerLock hold(*this);
    haveTrack = m_track != nullptr;
  }
  const int current = m_command;
  if (haveTrack && current >= kRestart && current <= kFadeAlias) {
    switch (current) {
      case kRestart: {
        ManagerLock hold(*this);
        Stop();
        if (m_loop) Play();
        m_command = kNoCommand;
      } break;
      case kFade:
      case kFadeAlias:
        if (m_fadeCounter-- > 0) {
          SetGain(m_currentGain + m_gainStep);
          Sleep(kStepIntervalMs);
          Signal();
          return;
        }
        m_command = kNoCommand;
        break;
      case kFadeOutPause:
        if (m_fadeCounter++ < m_fadeCount) {
          SetGain(m_currentGain - m_gainStep);
          Sleep(kStepIntervalMs);
          Signal();
          return;
        }
        Pause();
        m_command = kNoCommand;
        break;
    }
  }
  Sleep(kStepIntervalMs);
  Signal();
}

}  // namespace qor
