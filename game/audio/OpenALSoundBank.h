// Sound effects: OpenAL buffers loaded from WAV files and OpenAL sources,
// both named by ids the caller chooses. Called with the manager's lock held.
#pragma once
#include <AL/al.h>

#include <map>
#include <vector>

class OpenALSoundBank {
 public:
  OpenALSoundBank() = default;
  ~OpenALSoundBank() { DeleteAll(); }
  OpenALSoundBank(const OpenALSoundBank&) = delete;
  OpenALSoundBank& operator=(const OpenALSoundBank&) = delete;

  // Loads the id's buffer again, re-attaching it to the sources bound to it.
  bool Load(unsigned int id, const char* path);
  bool LoadBuffer(unsigned int id, const char* path);
  // Needs a source of this id; detaches and frees the id's buffer.
  bool Unload(unsigned int id);
  bool CreateSource(unsigned int id);
  bool Bind(unsigned int sourceId, unsigned int bufferId);
  // Sources bound to the buffer, in ascending id; true when there are any.
  bool FindBoundSources(unsigned int bufferId, std::vector<unsigned int>& list) const;
  void DeleteAll();

  void Play(unsigned int id);
  void Stop(unsigned int id);
  void SetLoop(unsigned int id, bool loop);
  void SetVolume(unsigned int id, float gain);

 private:
  bool FindSource(unsigned int id, ALuint& source) const;

  unsigned int m_sourceLimit = 30;
  std::map<unsigned int, ALuint> m_buffers;
  std::map<unsigned int, ALuint> m_sources;
  std::map<unsigned int, unsigned int> m_bindings;  // source id -> buffer id
};
