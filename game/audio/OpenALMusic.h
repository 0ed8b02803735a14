// One streamed Ogg Vorbis track: 250 ms chunks of 16-bit PCM through a queue
// of four OpenAL buffers on one source, refilled by its own thread.
#pragma once
#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include "CThread.h"
#include "CThreadProcessStep.h"

#include <atomic>

namespace qor {

class OpenALMusic final : public CThreadProcessStep {
 public:
  static constexpr int kBufferCount = 4;

  OpenALMusic();
  ~OpenALMusic();

  bool Init();
  bool OpenFile(const char* path);
  // Ends the streaming thread and releases the decoder; safe to repeat.
  void Close();
  // The whole playback: fills the queue and keeps it fed until the stream
  // ends or the manager leaves the playing state.
  void Step() override;

  OggVorbis_File& Decoder() { return decoder; }
  ALuint Source() const { return source; }
  void SetLoop(bool value) { loop = value; }

 private:
  unsigned int Decode();
  void FillAndPlay();
  void Refill(ALuint buffer, bool& queued);
  // Waits out what is still playing after the last chunk, then asks the
  // manager to close this track, unless a close of it has already begun.
  void FinishTrack();

  OggVorbis_File decoder;
  vorbis_info* info = nullptr;
  unsigned int decodeSize = 0;
  char* decodeBuffer = nullptr;
  ALenum format = 0;
  unsigned int channels = 0;
  ALuint source = 0;
  ALuint buffers[kBufferCount] = {};
  CThread streamingThread;
  std::atomic<bool> loop{false};
};

}  // namespace qor
