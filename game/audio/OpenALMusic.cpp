#include "OpenALMusic.h"

#include "OpenALManager.h"
#include "Sound.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace qor {
namespace {

constexpr DWORD kRefillIntervalMs = 20;
constexpr DWORD kEndWaitIntervalMs = 10;
constexpr int kMaxRefillsPerWake = 3;

size_t OggFileRead(void* ptr, size_t size, size_t count, void* file) {
  return std::fread(ptr, size, count, static_cast<FILE*>(file));
}
int OggFileSeek(void* file, ogg_int64_t offset, int whence) {
  return std::fseek(static_cast<FILE*>(file), long(offset & 0xFFFFFFFF), whence);
}
int OggFileClose(void* file) { return std::fclose(static_cast<FILE*>(file)); }
long OggFileTell(void* file) { return std::ftell(static_cast<FILE*>(file)); }

double Now() { return double(DWORD(timeGetTime())); }

}  // namespace

OpenALMusic::OpenALMusic() { std::memset(&decoder, 0, sizeof decoder); }

OpenALMusic::~OpenALMusic() {
  Close();
  alSourceStop(source);
  alDeleteSources(1, &source);
  alDeleteBuffers(kBufferCount, buffers);
  source = 0;
  std::memset(buffers, 0, sizeof buffers);
  info = nullptr;
  decodeSize = 0;
  format = 0;
  channels = 0;
  streamingThread.Close();
}

bool OpenALMusic::Init() {
  alGenSources(1, &source);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcef(source, AL_GAIN, 1.0f);
  alSourcef(source, AL_PITCH, 1.0f);
  alSourcei(source, AL_LOOPING, 0);
  alGenBuffers(kBufferCount, buffers);
  streamingThread.Start(this);
  streamingThread.SetPriority(THREAD_PRIORITY_NORMAL);
  return true;
}

bool OpenALMusic::OpenFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  ov_callbacks callbacks = {OggFileRead, OggFileSeek, OggFileClose, OggFileTell};
  if (ov_open_callbacks(file, &decoder, nullptr, 0, callbacks) < 0) {
    std::fclose(file);
    return false;
  }
  info = ov_info(&decoder, -1);
  channels = info ? unsigned(info->channels) : 0;
  const unsigned int rate = info ? unsigned(info->rate) : 0;
  switch (channels) {
    case 1:
      format = AL_FORMAT_MONO16;
      decodeSize = (rate / 2) & ~1u;
      break;
    case 2:
      format = AL_FORMAT_STEREO16;
      decodeSize = rate & ~3u;
      break;
    case 4:
      format = alGetEnumValue("AL_FORMAT_QUAD16");
      decodeSize = (2 * rate) & ~7u;
      break;
    case 6:
      format = alGetEnumValue("AL_FORMAT_51CHN16");
      decodeSize = 3 * rate - (3 * rate) % 12;
      break;
    default:
      format = 0;
      decodeSize = 0;
  }
  delete[] decodeBuffer;
  decodeBuffer = new char[decodeSize ? decodeSize : 1];
  return true;
}

unsigned int OpenALMusic::Decode() {
  unsigned int decoded = 0;
  int bitstream = 0;
  while (decoded < decodeSize) {
    long got = ov_read(&decoder, decodeBuffer + decoded, int(decodeSize - decoded), 0, 2, 1, &bitstream);
    if (got <= 0) break;
    decoded += unsigned(got);
  }
  if (channels == 6) {
    // The decoder's 5.1 order (FL, C, FR, RL, RR, LFE) to OpenAL's (FL, FR, C, LFE, RL, RR).
    auto* frame = reinterpret_cast<short*>(decodeBuffer);
    for (unsigned int i = 0; i + 12 <= decoded; i += 12, frame += 6) {
      short old[6];
      std::memcpy(old, frame, sizeof old);
      frame[0] = old[0];
      frame[1] = old[2];
      frame[2] = old[1];
      frame[3] = old[5];
      frame[4] = old[3];
      frame[5] = old[4];
    }
  }
  return decoded;
}

void OpenALMusic::Refill(ALuint buffer, bool& queued) {
  unsigned int bytes = Decode();
  queued = bytes > 0;
  if (!queued) return;
  alBufferData(buffer, format, decodeBuffer, ALsizei(bytes), ALsizei(info ? info->rate : 0));
  alSourceQueueBuffers(source, 1, &buffer);
}

void OpenALMusic::FillAndPlay() {
  bool queued;
  for (ALuint buffer : buffers) Refill(buffer, queued);
  alSourcePlay(source);
}

void OpenALMusic::Step() {
  if (MusicGetState() != OpenALManager::kPlaying) return;
  for (;;) {
    FillAndPlay();
    bool ended = false;
    while (!ended) {
      Sleep(kRefillIntervalMs);
      ALint processed = 0;
      alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
      if (processed > kMaxRefillsPerWake) processed = kMaxRefillsPerWake;
      for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        bool queued;
        Refill(buffer, queued);
      }
      ALint state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) {
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (queued == 0) {
          ended = true;
          continue;
        }
        alSourcePlay(source);  // ran dry: go on with what is queued
      }
      if (MusicGetState() != OpenALManager::kPlaying) return;
    }
    ov_time_seek(&decoder, 0.0);
    // A track that decodes nothing would loop here for ever: look for a close.
    if (!loop || MusicGetState() != OpenALManager::kPlaying) break;
  }
  if (!loop) FinishTrack();
}

void OpenALMusic::FinishTrack() {
  const double start = MusicGetStartTime();
  const double offset = MusicGetOffset();
  const double total = ov_time_total(&decoder, -1);
  double played = (Now() - start) / 1000.0 + offset / 1000.0;
  while (played < total) {
    played = (Now() - start) / 1000.0 + offset / 1000.0;
    Sleep(kEndWaitIntervalMs);
    if (MusicGetState() != OpenALManager::kPlaying) return;  // being closed: nothing to post
  }
  alSourceStop(source);
  if (MusicGetState() == OpenALManager::kPlaying) MusicPostCommand(OpenALManager::kRestart);
}

void OpenALMusic::Close() {
  MusicSetState(OpenALManager::kTrackClosed);
  Quit();
  streamingThread.Wait(INFINITE);
  alSourceStop(source);
  delete[] decodeBuffer;
  decodeBuffer = nullptr;
  ov_clear(&decoder);
  info = nullptr;
}

}  // namespace qor
