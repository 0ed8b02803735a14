#include "OpenALSoundBank.h"

#include "SoundDevice.h"

namespace {

// Stands for a buffer whose reload failed: OpenAL rejects it as a name, as it
// would the deleted buffer, but it can never be handed out again to another id.
constexpr ALuint kDeletedBuffer = 0xFFFFFFFFu;

bool Attach(ALuint source, ALuint buffer) {
  alGetError();
  alSourcei(source, AL_BUFFER, ALint(buffer));
  return alGetError() == AL_NO_ERROR;
}

}  // namespace

bool OpenALSoundBank::LoadBuffer(unsigned int id, const char* path) {
  auto old = buffers.find(id);
  if (old != buffers.end()) {
    alDeleteBuffers(1, &old->second);
    alGetError();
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
  buffers[id] = buffer;
  return true;
}

bool OpenALSoundBank::FindBoundSources(unsigned int bufferId, std::vector<unsigned int>& list) const {
  for (const auto& [sourceId, boundBuffer] : bindings)
    if (boundBuffer == bufferId) list.push_back(sourceId);
  return !list.empty();
}

bool OpenALSoundBank::Load(unsigned int id, const char* path) {
  std::vector<unsigned int> bound;
  if (!FindBoundSources(id, bound)) return LoadBuffer(id, path);
  for (unsigned int sourceId : bound) {
    ALuint source = sources[sourceId];
    alSourceStop(source);
    if (!Attach(source, 0)) return false;
  }
  LoadBuffer(id, path);
  for (unsigned int sourceId : bound) {
    auto buffer = buffers.find(id);
    if (!Attach(sources[sourceId], buffer == buffers.end() ? kDeletedBuffer : buffer->second)) return false;
  }
  return true;
}

bool OpenALSoundBank::Unload(unsigned int id) {
  if (!sources.count(id)) return false;
  std::vector<unsigned int> bound;
  FindBoundSources(id, bound);
  for (unsigned int sourceId : bound) {
    ALuint source = sources[sourceId];
    alSourceStop(source);
    if (!Attach(source, 0)) return false;
    bindings.erase(sourceId);
  }
  auto buffer = buffers.find(id);
  ALuint name = buffer == buffers.end() ? 0 : buffer->second;
  alGetError();
  alDeleteBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) return false;
  if (buffer != buffers.end()) buffers.erase(buffer);
  return true;
}

bool OpenALSoundBank::CreateSource(unsigned int id) {
  if (sources.size() >= sourceLimit || sources.count(id)) return false;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return false;
  alSourcef(source, AL_PITCH, 1.0f);
  alSourcef(source, AL_GAIN, 1.0f);
  alSourcei(source, AL_LOOPING, 0);
  alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
  alSourcef(source, AL_MAX_DISTANCE, 100.0f);
  sources[id] = source;
  return true;
}

bool OpenALSoundBank::Bind(unsigned int sourceId, unsigned int bufferId) {
  auto source = sources.find(sourceId);
  auto buffer = buffers.find(bufferId);
  if (source == sources.end() || buffer == buffers.end()) return false;
  alSourceStop(source->second);
  if (!Attach(source->second, buffer->second)) return false;
  bindings[sourceId] = bufferId;
  return true;
}

void OpenALSoundBank::DeleteAll() {
  for (auto& [id, source] : sources) alDeleteSources(1, &source);
  for (auto& [id, buffer] : buffers)
    if (buffer != kDeletedBuffer) alDeleteBuffers(1, &buffer);
  alGetError();
  sources.clear();
  buffers.clear();
  bindings.clear();
}

bool OpenALSoundBank::FindSource(unsigned int id, ALuint& source) const {
  auto found = sources.find(id);
  if (found == sources.end()) return false;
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
  if (FindSource(id, source)) alSourcef(source, AL_GAIN, gain);
}
