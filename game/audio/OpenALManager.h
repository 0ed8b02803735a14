// The game's one audio object: the output device, the sound-effect bank, at
// most one streamed music track with its settings, and a worker that carries
// out the music commands (fades, restart, fade-out then pause) every 10 ms.
#pragma once
#include "CThread.h"
#include "CThreadProcessStep.h"

#include <windows.h>

#include <atomic>

class OpenALSoundBank;

namespace qor {

class OpenALMusic;

class OpenALManager : public CThreadProcessStep {
 public:
  enum State { kReset = 0, kInitialised = 1, kPlaying = 3, kPaused = 4, kTrackClosed = 6 };
  enum Command { kNoCommand = 0, kRestart = 1, kFade = 2, kFadeOutPause = 3, kFadeAlias = 4 };
  static constexpr size_t kMusicPathSize = 128;

  OpenALManager();
  virtual ~OpenALManager();

  bool Init();
  void Release();
  bool LoadMusic(const char* path);
  bool OpenMusic();
  void Play();
  void Stop();
  void Pause();
  void FadeOut(double milliseconds);
  void FadeTo(float from, float to, double milliseconds);
  void SetLoop(bool loop);
  void SetMasterVolume(float volume);
  void SetGain(float gain);
  void SetCommand(int command);
  double GetStartTime();
  double GetOffset();
  void Reset();
  void Step() override;

  // A command from a track's streaming thread: gives up when a close of the
  // track is waiting for that thread, so the two never wait on each other.
  void PostCommand(int command);

  int GetState() const { return state; }
  void SetState(int value) { state = value; }
  float GetMasterVolume() const { return masterVolume; }

  // The lock over the manager's fields and the bank (recursive).
  void Lock() { EnterCriticalSection(&lock); }
  void Unlock() { LeaveCriticalSection(&lock); }
  OpenALSoundBank* Bank() { return bank; }

 private:
  void DestroyTrack();

  std::atomic<int> state{kReset};
  float listenerPosition[3];
  float listenerVelocity[3];
  float listenerOrientation[6];
  CThread worker;
  OpenALMusic* track = nullptr;
  OpenALSoundBank* bank = nullptr;
  char musicPath[kMusicPathSize];
  std::atomic<float> masterVolume{1.0f};
  std::atomic<float> currentGain{1.0f};
  bool loop = false;
  double trackLength = 0.0;
  // Read by a track's thread without the lock; written under it.
  std::atomic<double> startTime{0.0};
  std::atomic<double> resumeOffset{0.0};
  std::atomic<int> fadeCounter{0};
  std::atomic<int> fadeCount{0};
  std::atomic<float> gainStep{0.0f};
  std::atomic<int> command{kNoCommand};
  // Set while a thread holding the lock waits for a track's thread to end.
  std::atomic<bool> closingTrack{false};
  CRITICAL_SECTION lock;
};

// Holds the manager's lock for a scope, also when an exception passes.
class ManagerLock {
 public:
  explicit ManagerLock(OpenALManager& manager) : manager(manager) { manager.Lock(); }
  ~ManagerLock() { manager.Unlock(); }
  ManagerLock(const ManagerLock&) = delete;
  ManagerLock& operator=(const ManagerLock&) = delete;

 private:
  OpenALManager& manager;
};

}  // namespace qor
