/*
 * Turns float samples into two playable file formats, writing both through Out, which owns the
 * open file and throws on a failed open or a short write. WriteWav knows the data size up front,
 * so it emits a finished header and then one buffer of 16-bit samples. WriteOgg is a loop: samples
 * go into the Vorbis analyser, blocks come out as packets, packets are gathered into Ogg pages,
 * and pages reach the file.
 */
#include "AudioFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace {

constexpr float kVorbisQuality = 0.5f;
constexpr int kOggSerial = 0x56454C54;  // fixed, so the files are the same on every run
constexpr int kEncodeBlock = 1024;

// If the open fails the constructor throws, so the destructor does not run and fclose gets no null
// handle.
struct Out {
  FILE* f;
  std::string path;
  explicit Out(const std::string& p) : f(std::fopen(p.c_str(), "wb")), path(p) {
    if (!f) throw std::runtime_error("cannot write " + p);
  }
  ~Out() { std::fclose(f); }
  void bytes(const void* p, size_t n) {
    if (std::fwrite(p, 1, n, f) != n) throw std::runtime_error("cannot write " + path);
  }
  // Low byte first whatever the host's byte order, as RIFF requires; u32 0x12345678 comes out as
  // 78 56 34 12.
  void u16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    bytes(b, 2);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
};

// Clamping first keeps loud peaks from wrapping round: 1.5 becomes 32767, -1 becomes -32767 and
// 0.5 rounds to 16384.
int16_t ToPcm16(float s) {
  float c = std::max(-1.0f, std::min(1.0f, s));
  return int16_t(std::lround(c * 32767.0f));
}

}  // namespace

void WriteWav(const std::string& path, const PcmBuffer& pcm) {
  Out o(path);
  const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  o.bytes("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: one stereo second holds 176400 data bytes,
  // giving 176436.
  o.u32(36 + dataBytes);
  o.bytes("WAVE", 4);
  o.bytes("fmt ", 4);
  o.u32(16);
  o.u16(1);  // PCM
  o.u16(pcm.channels);
  o.u32(kSampleRate);
  o.u32(kSampleRate * pcm.channels * 2);
  o.u16(pcm.channels * 2);
  o.u16(16);
  o.bytes("data", 4);
  o.u32(dataBytes);
  std::vector<uint8_t> buf(pcm.samples.size() * 2);
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    uint16_t v = uint16_t(ToPcm16(pcm.samples[i]));
    buf[i * 2] = uint8_t(v);
    buf[i * 2 + 1] = uint8_t(v >> 8);
  }
  o.bytes(buf.data(), buf.size());
}

void WriteOgg(const std::string& path, const PcmBuffer& pcm, const std::string& title) {
  Out o(path);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, kSampleRate, kVorbisQuality) != 0)
    throw std::runtime_error("vorbis encoder setup failed for " + path);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kOggSerial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  // Flushing closes the page after the three headers, so that audio starts on a fresh page as Ogg
  // Vorbis demands.
  while (ogg_stream_flush(&os, &page)) {
    o.bytes(page.header, page.header_len);
    o.bytes(page.body, page.body_len);
  }
  const size_t frames = pcm.frames();
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min<size_t>(kEncodeBlock, frames - done);
    if (n == 0) {
      // Writing zero frames tells the encoder the input has ended, which lets it mark the last
      // packet; empty input gets here on the first pass.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c) buffer[c][i] = pcm.samples[(done + i) * pcm.channels + c];
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page)) {
          o.bytes(page.header, page.header_len);
          o.bytes(page.body, page.body_len);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // flush whatever the stream still holds
      while (ogg_stream_flush(&os, &page)) {
        o.bytes(page.header, page.header_len);
        o.bytes(page.body, page.body_len);
      }
      eos = true;
    }
  }
  // The block goes before the dsp state and the info last, since the earlier ones refer to the
  // later.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}
