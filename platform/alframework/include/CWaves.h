// RIFF WAVE reader of the audio sample framework: loads PCM (plain or
// extensible) WAV files into memory and names their OpenAL buffer format.
#pragma once
#include <AL/al.h>

#include <memory>
#include <vector>

typedef int WAVEID;

// Success is WR_OK (test with SUCCEEDED); every failure is negative.
enum WAVERESULT {
  WR_OK = 0,
  WR_INVALIDFILENAME = -1,
  WR_BADWAVEFILE = -2,
  WR_INVALIDPARAM = -3,
  WR_INVALIDWAVEID = -4,
  WR_NOTSUPPORTEDYET = -5,
  WR_OUTOFMEMORY = -6,
  WR_TOOMANYWAVES = -7,
};

class CWaves {
 public:
  CWaves();
  ~CWaves();
  CWaves(const CWaves&) = delete;
  CWaves& operator=(const CWaves&) = delete;

  WAVERESULT LoadWaveFile(const char* path, WAVEID* id);
  WAVERESULT GetWaveData(WAVEID id, void** data);
  WAVERESULT GetWaveSize(WAVEID id, unsigned long* bytes);
  WAVERESULT GetWaveFrequency(WAVEID id, unsigned long* hertz);
  // Looks the format up by its OpenAL name ("AL_FORMAT_MONO16", ...) through
  // the given alGetEnumValue, so extension formats resolve at run time.
  WAVERESULT GetWaveALBufferFormat(WAVEID id, LPALGETENUMVALUE getEnumValue, ALenum* format);
  WAVERESULT DeleteWaveFile(WAVEID id);

 private:
  struct Wave;
  Wave* Find(WAVEID id) const;
  std::vector<std::unique_ptr<Wave>> m_waves;
};
