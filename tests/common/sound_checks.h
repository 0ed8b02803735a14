// Whether a known sound (a track or effect of the game's data) is in a window
// of the captured output: the best normalised cross-correlation of the sound's
// opening with the capture, both brought down to a low common rate. A sound
// mixed with others still stands out well above unrelated audio.
#pragma once
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_files.h"

namespace testkit {

constexpr double kCompareRate = 44100.0 / 8.0;

struct Signal {
  double rate = 0;
  std::vector<float> samples;
};

// Box-filtered down to kCompareRate.
inline std::vector<float> Reduce(const Signal& s, double seconds) {
  std::vector<float> out;
  if (s.rate <= 0) return out;
  const double step = s.rate / kCompareRate;
  const size_t n = std::min(size_t(seconds * kCompareRate), size_t(double(s.samples.size()) / step));
  for (size_t i = 0; i < n; ++i) {
    const size_t a = size_t(double(i) * step), z = std::max(a + 1, size_t(double(i + 1) * step));
    double sum = 0;
    for (size_t k = a; k < z && k < s.samples.size(); ++k) sum += s.samples[k];
    out.push_back(float(sum / double(z - a)));
  }
  return out;
}

inline Signal ReadWave(const std::string& path) {
  testkit::Capture c = testkit::Capture::Read(path);
  return {double(c.rate), std::move(c.samples)};
}

inline Signal ReadOgg(const std::string& path) {
  Signal s;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return s;
  const vorbis_info* info = ov_info(&file, -1);
  s.rate = info->rate;
  const int channels = info->channels;
  char buffer[8192];
  int section;
  long got;
  while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
    for (long i = 0; i + channels <= got / 2; i += channels) s.samples.push_back(pcm[i] / 32768.0f);
  }
  ov_clear(&file);
  return s;
}

// The best match of the first `seconds` of `sound` starting anywhere in
// [from, to) seconds of the capture; 0 to 1.
inline double SoundMatch(const Signal& capture, const Signal& sound, double seconds, double from, double to) {
  const std::vector<float> c = Reduce(capture, 1e9), t = Reduce(sound, seconds);
  if (t.empty()) return 0.0;
  double tt = 0;
  for (float v : t) tt += double(v) * v;
  const long first = std::max(0L, long(from * kCompareRate)), last = long(to * kCompareRate);
  double best = 0;
  for (long k = first; k < last && size_t(k) + t.size() <= c.size(); ++k) {
    double ct = 0, cc = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      const double v = c[size_t(k) + i];
      ct += v * t[i];
      cc += v * v;
    }
    if (cc > 0 && tt > 0) best = std::max(best, ct / std::sqrt(cc * tt));
  }
  return best;
}

}  // namespace testkit
