// The global sound and music functions over the one audio manager.
#include "Sound.h"

#include "OpenALManager.h"
#include "OpenALSoundBank.h"

#include <cstdlib>

namespace {

// A second copy of the pointer SoundGetManager keeps, at namespace scope so that the exit handler,
// a plain function without arguments, can reach it.
qor::OpenALManager* manager = nullptr;

void DestroySoundManager() {
  delete manager;
  manager = nullptr;
}

}  // namespace

// The initializer of the local static runs on the first call only, even when several threads make
// that call together. It registers the exit handler just after building the manager, so exactly
// one handler exists for the one object.
qor::OpenALManager& SoundGetManager() {
  static qor::OpenALManager* instance = [] {
    manager = new qor::OpenALManager;
    std::atexit(DestroySoundManager);
    return manager;
  }();
  return *instance;
}

bool SoundInit() { return SoundGetManager().Init(); }
void SoundRelease() { SoundGetManager().Release(); }

bool MusicLoad(const char* path) { return SoundGetManager().LoadMusic(path); }

void MusicPlay() {
  qor::OpenALManager& m = SoundGetManager();
  // Suspend and Resume bracket the change from outside the lock: the inner block ends the life of
  // hold before Resume is called.
  m.Suspend();
  {
    qor::ManagerLock hold(m);
    m.SetCommand(qor::OpenALManager::kNoCommand);
    m.Play();
  }
  m.Resume();
}

void MusicStop() {
  qor::OpenALManager& m = SoundGetManager();
  m.Suspend();
  {
    qor::ManagerLock hold(m);
    // Clearing the command under the same lock as Stop means that no command set earlier is left
    // standing beside the new state.
    m.SetCommand(qor::OpenALManager::kNoCommand);
    m.Stop();
  }
  m.Resume();
}

void MusicFadeOut(double milliseconds) { SoundGetManager().FadeOut(milliseconds); }
void MusicFade(float from, float to, double milliseconds) { SoundGetManager().FadeTo(from, to, milliseconds); }
void MusicSetLoop(bool loop) { SoundGetManager().SetLoop(loop); }
void MusicSetVolume(float volume) { SoundGetManager().SetMasterVolume(volume); }
float MusicGetVolume() { return SoundGetManager().GetMasterVolume(); }

double MusicGetStartTime() { return SoundGetManager().GetStartTime(); }
double MusicGetOffset() { return SoundGetManager().GetOffset(); }
int MusicGetState() { return SoundGetManager().GetState(); }
void MusicSetState(int state) { SoundGetManager().SetState(state); }
void MusicPostCommand(int command) { SoundGetManager().PostCommand(command); }

namespace {

// Runs `work` on the bank under the manager's lock; `fallback` without a bank.
template <typename Work, typename Result>
Result WithBank(Work work, Result fallback) {
  // The lock is taken before the bank is fetched and lasts until work has returned, so the pointer
  // is used only while the lock is held.
  qor::OpenALManager& m = SoundGetManager();
  qor::ManagerLock hold(m);
  OpenALSoundBank* bank = m.Bank();
  return bank ? work(*bank) : fallback;
}

}  // namespace

bool SoundLoad(unsigned int id, const char* path) {
  return WithBank([&](OpenALSoundBank& bank) { return bank.Load(id, path); }, false);
}

bool SoundUnload(unsigned int id) {
  return WithBank([&](OpenALSoundBank& bank) { return bank.Unload(id); }, false);
}

bool SoundBind(unsigned int sourceId, unsigned int bufferId) {
  return WithBank(
      [&](OpenALSoundBank& bank) {
        // The result is ignored; what the caller gets back is Bind's answer alone.
        bank.CreateSource(sourceId);
        return bank.Bind(sourceId, bufferId);
      },
      false);
}

void SoundSetVolume(unsigned int id, float gain) {
  // SetVolume returns nothing, while WithBank needs a value of the fallback's type; the comma
  // expression supplies true, which is then dropped. Play, Stop and SetLoop below do the same.
  WithBank([&](OpenALSoundBank& bank) { return bank.SetVolume(id, gain), true; }, false);
}

void SoundPlay(unsigned int id) {
  WithBank([&](OpenALSoundBank& bank) { return bank.Play(id), true; }, false);
}

void SoundStop(unsigned int id) {
  WithBank([&](OpenALSoundBank& bank) { return bank.Stop(id), true; }, false);
}

void SoundSetLoop(unsigned int id, bool loop) {
  WithBank([&](OpenALSoundBank& bank) { return bank.SetLoop(id, loop), true; }, false);
}
