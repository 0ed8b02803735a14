// Test sound files made on the spot: sine-tone WAV effects and Ogg Vorbis
// tracks (libvorbisenc), and a reader for what OpenAL Soft's wave back end
// captured, with a tone detector over windows of it.
#pragma once
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace testkit {

struct ToneSegment {
  double hertz;
  double seconds;
};

inline std::vector<float> Tones(const std::vector<ToneSegment>& segments, int rate, float amplitude = 0.5f) {
  std::vector<float> samples;
  double phase = 0.0;
  for (const ToneSegment& s : segments) {
    const size_t n = size_t(s.seconds * rate);
    for (size_t i = 0; i < n; ++i) {
      samples.push_back(float(amplitude * std::sin(phase)));
      phase += 2.0 * M_PI * s.hertz / rate;
    }
  }
  return samples;
}

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The bytes of a mono 16-bit PCM WAV file of the given samples.
inline std::vector<uint8_t> WavBytes(const std::vector<float>& mono, int rate) {
  std::vector<uint8_t> b;
  const uint32_t dataBytes = uint32_t(mono.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * 2));
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float s : mono) Put16(b, uint16_t(int16_t(std::lround(s * 32767.0f))));
  return b;
}

// A mono 16-bit PCM WAV file of the given samples.
inline void WriteWav(const std::string& path, const std::vector<float>& mono, int rate) {
  const std::vector<uint8_t> b = WavBytes(mono, rate);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// An Ogg Vorbis file with one sample list per channel, in the decoder's
// channel order (5.1: front left, centre, front right, rear left, rear right, LFE).
inline void WriteOggChannels(const std::string& path, const std::vector<std::vector<float>>& perChannel, int rate) {
  const int channels = int(perChannel.size());
  const std::vector<float>& mono = perChannel[0];
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.5f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  FILE* f = std::fopen(path.c_str(), "wb");
  ogg_page page;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &page)) {
    std::fwrite(page.header, 1, size_t(page.header_len), f);
    std::fwrite(page.body, 1, size_t(page.body_len), f);
  }
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          std::fwrite(page.header, 1, size_t(page.header_len), f);
          std::fwrite(page.body, 1, size_t(page.body_len), f);
        }
      }
    }
  };
  const size_t block = 1024;
  for (size_t at = 0; at < mono.size(); at += block) {
    const size_t n = std::min(block, mono.size() - at);
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    for (int c = 0; c < channels; ++c) std::memcpy(buffer[c], perChannel[size_t(c)].data() + at, n * sizeof(float));
    vorbis_analysis_wrote(&vd, int(n));
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page)) {
    std::fwrite(page.header, 1, size_t(page.header_len), f);
    std::fwrite(page.body, 1, size_t(page.body_len), f);
  }
  std::fclose(f);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

// An Ogg Vorbis file with every channel carrying the same samples.
inline void WriteOgg(const std::string& path, const std::vector<float>& mono, int rate, int channels = 2) {
  WriteOggChannels(path, std::vector<std::vector<float>>(size_t(channels), mono), rate);
}

// A folder of its own for one test process, removed at exit.
inline const std::filesystem::path& AudioTempDir() {
  static const testkit::TempDir folder("veltramos-audio");
  static const std::filesystem::path dir = folder.path();
  return dir;
}

inline std::string TempPath(const std::string& name) { return (AudioTempDir() / name).string(); }

// One channel of a 16-bit PCM capture, as floats; empty when unreadable.
struct Capture {
  int rate = 0;
  std::vector<float> samples;

  static Capture Read(const std::string& path, int channel = 0) {
    Capture c;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return c;
    std::vector<uint8_t> b;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
    std::fclose(f);
    auto u16 = [&](size_t at) { return uint32_t(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    int channels = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
      const uint32_t size = u32(pos + 4);
      if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
        channels = int(u16(pos + 10));
        c.rate = int(u32(pos + 12));
        bits = int(u16(pos + 22));
      } else if (std::memcmp(&b[pos], "data", 4) == 0) {
        if (bits != 16 || channel >= channels) return c;
        const size_t frame = size_t(channels) * 2;
        for (size_t at = pos + 8; at + frame <= b.size(); at += frame)
          c.samples.push_back(float(int16_t(u16(at + size_t(channel) * 2))) / 32768.0f);
        return c;
      }
      pos += 8 + size + (size & 1);
    }
    return c;
  }

  // Seconds from the capture's start to the first sample above `threshold`
  // at or after `from`; -1 when there is none.
  double Onset(double from, double threshold = 0.01) const {
    for (size_t i = size_t(std::max(0.0, from) * rate); i < samples.size(); ++i)
      if (std::fabs(samples[i]) > threshold) return double(i) / rate;
    return -1.0;
  }

  // Root mean square level of the window [from, to) seconds.
  double Level(double from, double to) const {
    size_t a = size_t(std::max(0.0, from) * rate), z = std::min(samples.size(), size_t(to * rate));
    if (z <= a) return 0.0;
    double sum = 0.0;
    for (size_t i = a; i < z; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(z - a));
  }

  // Amplitude of one frequency in the window (Goertzel), about the tone's
  // peak amplitude when it is present.
  double Tone(double hertz, double from, double to) const {
    size_t a = size_t(std::max(0.0, from) * rate), z = std::min(samples.size(), size_t(to * rate));
    if (z <= a) return 0.0;
    const double w = 2.0 * M_PI * hertz / rate, k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = a; i < z; ++i) {
      const double s0 = samples[i] + k * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / double(z - a);
  }
};

}  // namespace testkit
