// The game's whole interface to sound: WAV effects by id and one streamed
// Ogg Vorbis music track. Every call goes to the one audio manager; with no
// usable output device SoundInit fails and every later call does nothing.
#pragma once

namespace qor {
class OpenALManager;
}

// The process-wide manager, built on the first call and destroyed at exit.
qor::OpenALManager& SoundGetManager();

bool SoundInit();
void SoundRelease();

// Music: remembered by path, opened and streamed by MusicPlay.
bool MusicLoad(const char* path);
void MusicPlay();
void MusicStop();
void MusicFadeOut(double milliseconds);
void MusicFade(float from, float to, double milliseconds);
void MusicSetLoop(bool loop);
void MusicSetVolume(float volume);
float MusicGetVolume();

// What a music track asks of the manager from its streaming thread.
double MusicGetStartTime();
double MusicGetOffset();
int MusicGetState();
void MusicSetState(int state);
void MusicPostCommand(int command);

// The game's sound ids; each names the buffer and the source of one sound.
enum SoundId : unsigned int {
  kSoundThrow = 1,        // SE01: Mireva's knife leaves her hand
  kSoundVoiceA = 2,       // SE02: Oruna's voice when the button pair changes
  kSoundHit = 3,          // SE03: Oruna is hit
  kSoundRun = 4,          // SE04: Mireva runs to another lane
  kSoundBomb = 5,         // SE05: a bomb fires
  kSoundVoiceB = 6,       // SE06: Oruna's other voice
  kSoundSpell = 7,        // SE07: Mireva casts a spell
  kSoundConfirm = 8,      // SE08: the title is confirmed
  kSoundMainMusic = 9,    // MAIN: the play music loop
  kSoundSpellMusic = 10,  // SPELL: the spell music loop
  kSoundStock = 11,       // Oruna's own copy of SE08: a stock is gained
};

// A sound id and the WAV file the mode that owns it loads into it.
struct SoundFile {
  SoundId id;
  const char* path;
};

// Sound effects: buffers and sources named by small ids the caller chooses.
bool SoundLoad(unsigned int id, const char* path);
bool SoundUnload(unsigned int id);
bool SoundBind(unsigned int sourceId, unsigned int bufferId);
void SoundSetVolume(unsigned int id, float gain);
void SoundPlay(unsigned int id);
void SoundStop(unsigned int id);
void SoundSetLoop(unsigned int id, bool loop);
