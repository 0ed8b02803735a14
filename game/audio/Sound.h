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

// Sound effects: buffers and sources named by small ids the caller chooses.
bool SoundLoad(unsigned int id, const char* path);
bool SoundUnload(unsigned int id);
bool SoundBind(unsigned int sourceId, unsigned int bufferId);
void SoundSetVolume(unsigned int id, float gain);
void SoundPlay(unsigned int id);
void SoundStop(unsigned int id);
void SoundSetLoop(unsigned int id, bool loop);
