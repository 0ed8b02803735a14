// The sound effects and music: RIFF PCM files the game's WAV reader loads,
// loops that join without a step, and Ogg tracks libvorbisfile plays.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CWaves.h"
#include "DataFiles.h"

namespace {

// The zero defaults make a file with no "fmt " chunk fail the callers' format checks. Stereo
// samples stay interleaved, left then right.
struct Wav {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;
};

// Reads the chunks the plain way, to check the header fields themselves.
Wav ParseWav(const std::vector<uint8_t>& b) {
  Wav w;
  EXPECT_GE(b.size(), 44u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
  // The RIFF size field leaves out the eight bytes of the tag and of the field itself.
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + at, b.begin() + at + 4);
    uint32_t size = U32(b, at + 4);
    if (id == "fmt ") {
      w.format = U16(b, at + 8);
      w.channels = U16(b, at + 10);
      w.rate = U32(b, at + 12);
      w.bits = U16(b, at + 22);
    } else if (id == "data") {
      EXPECT_LE(at + 8 + size, b.size());
      for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(U16(b, at + 8 + i)));
    }
    // Chunks are padded to an even length that their size field does not count: a size of 5 moves
    // on by 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  return w;
}

const char* const kEffects[] = {"SE01.wav", "SE02.wav", "SE03.wav", "SE04.wav",
                                "SE05.wav", "SE06.wav", "SE07.wav", "SE08.wav"};

}  // namespace

TEST(GameSounds, EveryWavIsSixteenBitPcmTheReaderLoads) {
  CWaves reader;
  std::vector<std::string> files(std::begin(kEffects), std::end(kEffects));
  files.push_back("MAIN.wav");
  files.push_back("SPELL.wav");
  for (const auto& name : files) {
    SCOPED_TRACE(name);
    Wav w = ParseWav(ReadAll(GamePath("SND/" + name)));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100u);
    // rfind from position 0 is a prefix test, so "SE01.wav" must be mono, while "SPELL.wav" and
    // "MAIN.wav" must be stereo.
    EXPECT_EQ(w.channels, name.rfind("SE", 0) == 0 ? 1 : 2);
    WAVEID id;
    // A failed load has to end the test here, because the calls below all use the id it fills in.
    ASSERT_GE(reader.LoadWaveFile(GamePath("SND/" + name).c_str(), &id), 0);
    unsigned long bytes = 0, hertz = 0;
    EXPECT_GE(reader.GetWaveSize(id, &bytes), 0);
    EXPECT_GE(reader.GetWaveFrequency(id, &hertz), 0);
    // The sample count already covers both channels, so two bytes per sample gives the whole data
    // size.
    EXPECT_EQ(bytes, w.samples.size() * 2);
    EXPECT_EQ(hertz, 44100u);
    reader.DeleteWaveFile(id);
  }
}

TEST(GameSounds, EffectsAreAudibleAndEndInSilence) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    Wav w = ParseWav(ReadAll(GamePath(std::string("SND/") + name)));
    ASSERT_FALSE(w.samples.empty());
    int peak = 0;
    // Widening to int first lets -32768 have a positive counterpart.
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 12000);
    EXPECT_LT(std::abs(int(w.samples.back())), 300);
    // The effects are mono, so samples equal frames and the limit of 132300 is three seconds.
    EXPECT_LT(w.samples.size(), 44100u * 3);  // short effects, not songs
  }
}

TEST(GameSounds, MusicLoopsJoinWithoutAStep) {
  // At the loop point the wave goes on as smoothly as anywhere inside it.
  for (const char* name : {"MAIN.wav", "SPELL.wav"}) {
    SCOPED_TRACE(name);
    Wav w = ParseWav(ReadAll(GamePath(std::string("SND/") + name)));
    ASSERT_EQ(w.channels, 2);
    const size_t frames = w.samples.size() / 2;
    ASSERT_GT(frames, 44100u * 8);
    for (int c = 0; c < 2; ++c) {
      int largestStep = 0;
      for (size_t i = 1; i < frames; ++i)
        largestStep = std::max(largestStep, std::abs(w.samples[i * 2 + c] - w.samples[(i - 1) * 2 + c]));
      // The jump a listener would hear on looping: from the last frame back to the first, within
      // one channel.
      int seam = std::abs(w.samples[c] - w.samples[(frames - 1) * 2 + c]);
      EXPECT_LE(seam, largestStep);
      // A fixed cap as well, since one harsh step inside the track would loosen the relative limit
      // above.
      EXPECT_LT(seam, 8000);
    }
  }
}

TEST(GameMusic, OggTracksOpenAndPlayToTheirEnd) {
  for (const char* name : {"TITLE.ogg", "ENDING.ogg"}) {
    SCOPED_TRACE(name);
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(GamePath(std::string("SND/") + name).c_str(), &vf), 0);
    vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100);
    double seconds = ov_time_total(&vf, -1);
    EXPECT_GT(seconds, 20.0);
    EXPECT_LT(seconds, 90.0);
    char buffer[8192];
    long total = 0, got;
    int section, loud = 0;
    // The arguments ask for little-endian, 16-bit, signed samples, which is how the loop below
    // joins each byte pair.
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
      total += got;
      for (long i = 0; i + 1 < got; i += 2)
        if (std::abs(int(int16_t(uint8_t(buffer[i]) | (uint8_t(buffer[i + 1]) << 8)))) > 8000) ++loud;
    }
    EXPECT_EQ(got, 0);  // the end of the stream, not an error
    // A stereo 16-bit frame takes 4 bytes, so 3528000 decoded bytes would be 20 seconds.
    EXPECT_NEAR(total / 4.0 / 44100, seconds, 0.05);
    EXPECT_GT(loud, 1000);
    // This also closes the file that ov_fopen opened.
    ov_clear(&vf);
  }
}
