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

  int GetState() const { return m_state; }
  void SetState(int value) { m_state = value; }
  float GetMasterVolume() const { return m_masterVolume; }

  // The lock over the manager's fields and the bank (recursive).
  void Lock() { EnterCriticalSection(&m_lock); }
  void Unlock() { LeaveCriticalSection(&m_lock); }
  OpenALSoundBank* Bank() { return m_bank; }

 private:
  void DestroyTrack();

  std::atomic<int> m_state{kReset};
  float m_listenerPosition[3];
  float m_listenerVelocity[3];
  float m_listenerOrientation[6];
  CThread m_worker;
  OpenALMusic* m_track = nullptr;
  OpenALSoundBank* m_bank = nullptr;
  char m_musicPath[kMusicPathSize];
  std::atomic<float> m_masterVolume{1.0f};
  std::atomic<float> m_currentGain{1.0f};
  bool m_loop = false;
  double m_trackLength = 0.0;
  // Read by a track's thread without the lock; written under it.
  std::atomic<double> m_startTime{0.0};
  std::atomic<double> m_resumeOffset{0.0};
  std::atomic<int> m_fadeCounter{0};
  std::atomic<int> m_fadeCount{0};
  std::atomic<float> m_gainStep{0.0f};
  std::atomic<int> m_command{kNoCommand};
  // Set while a thread holding the lock waits for a track's thread to end.
  std::atomic<bool> m_closingTrack{false};
  CRITICAL_SECTION m_lock;
};

// Holds the manager's lock for a scope, also when an exception passes.
class ManagerLock {
 public:
  explicit ManagerLock(OpenALManager& manager) : m_manager(manager) { manager.Lock(); }
  ~ManagerLock() { m_manager.Unlock(); }
  ManagerLock(const ManagerLock&) = delete;
  ManagerLock& operator=(const ManagerLock&) = delete;

 private:
  OpenALManager& m_manager;
};

}  // namespace qor
