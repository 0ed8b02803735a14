/*
 * Keeps sound effects under the game's own ids by mapping them to OpenAL sources and buffers, and
 * records which buffer id a source is bound to. A source and a buffer must exist before Bind joins
 * them; Load can then replace the sound under its bound sources by detaching them, making a new
 * buffer and attaching that. No lock is taken here: the manager's lock covers the bank, so callers
 * hold it.
 */
#include "OpenALSoundBank.h"

#include "SoundDevice.h"

namespace {

// Stands for a buffer whose reload failed: OpenAL rejects it as a name, as it
// would the deleted buffer, but it can never be handed out again to another id.
constexpr ALuint kDeletedBuffer = 0xFFFFFFFFu;

bool Attach(ALuint source, ALuint buffer) {
  // Clears an older error first, so the result is that of this call alone.
  alGetError();
  alSourcei(source, AL_BUFFER, ALint(buffer));
  return alGetError() == AL_NO_ERROR;
}

}  // namespace

bool OpenALSoundBank::LoadBuffer(unsigned int id, const char* path) {
  auto old = m_buffers.find(id);
  if (old != m_buffers.end()) {
    alDeleteBuffers(1, &old->second);
    alGetError();
    // The mark stays until the new buffer has loaded, so after a failed reload the id still exists
    // but a Bind to it fails.
    old->second = kDeletedBuffer;
  }
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return false;
  if (!LoadWaveToBuffer(path, buffer)) {
    alDeleteBuffers(1, &buffer);
    alGetError();
    return false;
  }
  m_buffers[id] = buffer;
  return true;
}

bool OpenALSoundBank::FindBoundSources(unsigned int bufferId, std::vector<unsigned int>& list) const {
  for (const auto& [sourceId, boundBuffer] : m_bindings)
    if (boundBuffer == bufferId) list.push_back(sourceId);
  return !list.empty();
}

bool OpenALSoundBank::Load(unsigned int id, const char* path) {
  std::vector<unsigned int> bound;
  if (!FindBoundSources(id, bound)) return LoadBuffer(id, path);
  for (unsigned int sourceId : bound) {
    ALuint source = m_sources[sourceId];
    alSourceStop(source);
    if (!Attach(source, 0)) return false;
  }
  // The result is not needed: after a failed load the id maps to kDeletedBuffer and the Attach
  // below fails on it. The bindings stay, so a later Load of the same id attaches the sources
  // again.
  LoadBuffer(id, path);
  for (unsigned int sourceId : bound) {
    auto buffer = m_buffers.find(id);
    if (!Attach(m_sources[sourceId], buffer == m_buffers.end() ? kDeletedBuffer : buffer->second)) return false;
  }
  return true;
}

bool OpenALSoundBank::Unload(unsigned int id) {
  if (!m_sources.count(id)) return false;
  std::vector<unsigned int> bound;
  FindBoundSources(id, bound);
  for (unsigned int sourceId : bound) {
    ALuint source = m_sources[sourceId];
    alSourceStop(source);
    if (!Attach(source, 0)) return false;
    m_bindings.erase(sourceId);
  }
  auto buffer = m_buffers.find(id);
  ALuint name = buffer == m_buffers.end() ? 0 : buffer->second;
  alGetError();
  alDeleteBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) return false;
  if (buffer != m_buffers.end()) m_buffers.erase(buffer);
  return true;
}

bool OpenALSoundBank::CreateSource(unsigned int id) {
  if (m_sources.size() >= m_sourceLimit || m_sources.count(id)) return false;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return false;
  alSourcef(source, AL_PITCH, 1.0f);
  alSourcef(source, AL_GAIN, 1.0f);
  alSourcei(source, AL_LOOPING, 0);
  alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
  alSourcef(source, AL_MAX_DISTANCE, 100.0f);
  m_sources[id] = source;
  return true;
}

bool OpenALSoundBank::Bind(unsigned int sourceId, unsigned int bufferId) {
  auto source = m_sources.find(sourceId);
  auto buffer = m_buffers.find(bufferId);
  if (source == m_sources.end() || buffer == m_buffers.end()) return false;
  // OpenAL refuses to change the buffer of a playing source. The binding is recorded only once the
  // attach has worked.
  alSourceStop(source->second);
  if (!Attach(source->second, buffer->second)) return false;
  m_bindings[sourceId] = bufferId;
  return true;
}

void OpenALSoundBank::DeleteAll() {
  // Sources go first, as a buffer still attached to one cannot be deleted.
  for (auto& [id, source] : m_sources) alDeleteSources(1, &source);
  for (auto& [id, buffer] : m_buffers)
    if (buffer != kDeletedBuffer) alDeleteBuffers(1, &buffer);
  alGetError();
  m_sources.clear();
  m_buffers.clear();
  m_bindings.clear();
}

// On false `source` is left unset, so callers must test the result; the playback calls below do,
// and ignore an unknown id.
bool OpenALSoundBank::FindSource(unsigned int id, ALuint& source) const {
  auto found = m_sources.find(id);
  if (found == m_sources.end()) return false;
  source = found->second;
  return true;
}

void OpenALSoundBank::Play(unsigned int id) {
  ALuint source;
  if (FindSource(id, source)) alSourcePlay(source);
}

void OpenALSoundBank::Stop(unsigned int id) {
  ALuint source;
  if (FindSource(id, source)) alSourceStop(source);
}

void OpenALSoundBank::SetLoop(unsigned int id, bool loop) {
  ALuint source;
  if (FindSource(id, source)) alSourcei(source, AL_LOOPING, loop ? 1 : 0);
}

void OpenALSoundBank::SetVolume(unsigned int id, float gain) {
  ALuint source;
  // OpenAL refuses a negative gain, and that error stays pending until a later alGetError reads
  // it.
  if (FindSource(id, source)) alSourcef(source, AL_GAIN, gain);
}
