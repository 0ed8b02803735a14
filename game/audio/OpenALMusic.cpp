/*
 * Streams one Ogg file to an OpenAL source from its own thread. Init starts that thread, which
 * sleeps until it is signalled; OpenFile and any seek must be done by then, because the decoder
 * and its buffer have no lock. One Step is then a whole playback: Decode fills a chunk, Refill
 * queues it, and the manager's state is polled on each wake to see whether to stop.
 */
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
  // Negative offsets survive the mask because long has 32 bits on Windows: -1 becomes 0xFFFFFFFF
  // and casts back to -1.
  return std::fseek(static_cast<FILE*>(file), long(offset & 0xFFFFFFFF), whence);
}
int OggFileClose(void* file) { return std::fclose(static_cast<FILE*>(file)); }
long OggFileTell(void* file) { return std::ftell(static_cast<FILE*>(file)); }

double Now() { return double(DWORD(timeGetTime())); }

}  // namespace

// A zeroed decoder lets ov_time_total and ov_clear be called even when OpenFile failed.
OpenALMusic::OpenALMusic() { std::memset(&m_decoder, 0, sizeof m_decoder); }

OpenALMusic::~OpenALMusic() {
  Close();
  alSourceStop(m_source);
  // The source goes first: OpenAL does not delete a buffer that is still queued on one.
  alDeleteSources(1, &m_source);
  alDeleteBuffers(kBufferCount, m_buffers);
  m_source = 0;
  std::memset(m_buffers, 0, sizeof m_buffers);
  m_info = nullptr;
  m_decodeSize = 0;
  m_format = 0;
  m_channels = 0;
  m_streamingThread.Close();
}

bool OpenALMusic::Init() {
  alGenSources(1, &m_source);
  alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(m_source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
  alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSource3f(m_source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcef(m_source, AL_GAIN, 1.0f);
  alSourcef(m_source, AL_PITCH, 1.0f);
  // A looping source does not report its buffers as processed, so refilling would stall; Step
  // loops by seeking the decoder instead.
  alSourcei(m_source, AL_LOOPING, 0);
  alGenBuffers(kBufferCount, m_buffers);
  m_streamingThread.Start(this);
  m_streamingThread.SetPriority(THREAD_PRIORITY_NORMAL);
  return true;
}

bool OpenALMusic::OpenFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  ov_callbacks callbacks = {OggFileRead, OggFileSeek, OggFileClose, OggFileTell};
  if (ov_open_callbacks(file, &m_decoder, nullptr, 0, callbacks) < 0) {
    std::fclose(file);
    return false;
  }
  m_info = ov_info(&m_decoder, -1);
  m_channels = m_info ? unsigned(m_info->channels) : 0;
  const unsigned int rate = m_info ? unsigned(m_info->rate) : 0;
  // A quarter second is rate * channels * 2 / 4 bytes, rounded down to whole frames: stereo at
  // 22050 Hz gives 22050 & ~3 = 22048. Six channels make 12-byte frames, which is no power of two,
  // hence a remainder instead of a mask. Other channel counts get size 0, so the track decodes
  // nothing.
  switch (m_channels) {
    case 1:
      m_format = AL_FORMAT_MONO16;
      m_decodeSize = (rate / 2) & ~1u;
      break;
    case 2:
      m_format = AL_FORMAT_STEREO16;
      m_decodeSize = rate & ~3u;
      break;
    case 4:
      m_format = alGetEnumValue("AL_FORMAT_QUAD16");
      m_decodeSize = (2 * rate) & ~7u;
      break;
    case 6:
      m_format = alGetEnumValue("AL_FORMAT_51CHN16");
      m_decodeSize = 3 * rate - (3 * rate) % 12;
      break;
    default:
      m_format = 0;
      m_decodeSize = 0;
  }
  delete[] m_decodeBuffer;
  m_decodeBuffer = new char[m_decodeSize ? m_decodeSize : 1];
  return true;
}

unsigned int OpenALMusic::Decode() {
  unsigned int decoded = 0;
  int bitstream = 0;
  while (decoded < m_decodeSize) {
    long got = ov_read(&m_decoder, m_decodeBuffer + decoded, int(m_decodeSize - decoded), 0, 2, 1, &bitstream);
    // Zero is the end of the stream and a negative value an error; both cut the chunk short,
    // possibly to 0 bytes.
    if (got <= 0) break;
    decoded += unsigned(got);
  }
  if (m_channels == 6) {
    // The decoder's 5.1 order (FL, C, FR, RL, RR, LFE) to OpenAL's (FL, FR, C, LFE, RL, RR).
    auto* frame = reinterpret_cast<short*>(m_decodeBuffer);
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
  // An empty chunk leaves its buffer out of the queue. This is how the queue drains at the end of
  // the stream, and an empty queue is what Step takes as the end.
  if (!queued) return;
  alBufferData(buffer, m_format, m_decodeBuffer, ALsizei(bytes), ALsizei(m_info ? m_info->rate : 0));
  alSourceQueueBuffers(m_source, 1, &buffer);
}

void OpenALMusic::FillAndPlay() {
  bool queued;
  for (ALuint buffer : m_buffers) Refill(buffer, queued);
  alSourcePlay(m_source);
}

void OpenALMusic::Step() {
  if (MusicGetState() != OpenALManager::kPlaying) return;
  for (;;) {
    FillAndPlay();
    bool ended = false;
    while (!ended) {
      Sleep(kRefillIntervalMs);
      ALint processed = 0;
      alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
      if (processed > kMaxRefillsPerWake) processed = kMaxRefillsPerWake;
      for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        bool queued;
        Refill(buffer, queued);
      }
      ALint state = 0;
      alGetSourcei(m_source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) {
        ALint queued = 0;
        alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
        if (queued == 0) {
          ended = true;
          continue;
        }
        alSourcePlay(m_source);  // ran dry: go on with what is queued
      }
      if (MusicGetState() != OpenALManager::kPlaying) return;
    }
    ov_time_seek(&m_decoder, 0.0);
    // A track that decodes nothing would loop here for ever: look for a close.
    if (!m_loop || MusicGetState() != OpenALManager::kPlaying) break;
  }
  if (!m_loop) FinishTrack();
}

void OpenALMusic::FinishTrack() {
  const double start = MusicGetStartTime();
  const double offset = MusicGetOffset();
  const double total = ov_time_total(&m_decoder, -1);
  // In seconds: started at 1000 ms with an offset of 5000 ms, at 56000 ms this is 55 + 5 = 60, the
  // end of a 60 s track. A decoder that never opened has a negative total, so the wait is skipped.
  double played = (Now() - start) / 1000.0 + offset / 1000.0;
  while (played < total) {
    played = (Now() - start) / 1000.0 + offset / 1000.0;
    Sleep(kEndWaitIntervalMs);
    if (MusicGetState() != OpenALManager::kPlaying) return;  // being closed: nothing to post
  }
  alSourceStop(m_source);
  if (MusicGetState() == OpenALManager::kPlaying) MusicPostCommand(OpenALManager::kRestart);
}

void OpenALMusic::Close() {
  // The order matters: the new state makes a running Step return, Quit wakes an idle thread and
  // ends Run, and the join must come before freeing what that thread uses.
  MusicSetState(OpenALManager::kTrackClosed);
  Quit();
  m_streamingThread.Wait(INFINITE);
  alSourceStop(m_source);
  delete[] m_decodeBuffer;
  m_decodeBuffer = nullptr;
  ov_clear(&m_decoder);
  m_info = nullptr;
}

}  // namespace qor
