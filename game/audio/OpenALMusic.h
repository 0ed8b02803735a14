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

  OggVorbis_File& Decoder() { return m_decoder; }
  ALuint Source() const { return m_source; }
  void SetLoop(bool value) { m_loop = value; }

 private:
  unsigned int Decode();
  void FillAndPlay();
  void Refill(ALuint buffer, bool& queued);
  // Waits out what is still playing after the last chunk, then asks the
  // manager to close this track, unless a close of it has already begun.
  void FinishTrack();

  OggVorbis_File m_decoder;
  vorbis_info* m_info = nullptr;
  unsigned int m_decodeSize = 0;
  char* m_decodeBuffer = nullptr;
  ALenum m_format = 0;
  unsigned int m_channels = 0;
  ALuint m_source = 0;
  ALuint m_buffers[kBufferCount] = {};
  CThread m_streamingThread;
  std::atomic<bool> m_loop{false};
};

}  // namespace qor
