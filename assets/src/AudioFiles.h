// Writers for the sound formats the game plays: 16-bit PCM RIFF WAVE and Ogg Vorbis.
#pragma once
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

// Interleaved samples in [-1, 1]; channels is 1 or 2.
struct PcmBuffer {
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / channels; }
};

void WriteWav(const std::string& path, const PcmBuffer& pcm);
void WriteOgg(const std::string& path, const PcmBuffer& pcm, const std::string& title);
