// CWaves over real files in a temporary folder: well-formed layouts load with
// their data and format; malformed ones fail cleanly.
#include "CWaves.h"

#include <gtest/gtest.h>
#include <windef.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds WAV files byte by byte, writes them to a temporary folder and loads them through CWaves.
// The helpers nest: the Put functions append little-endian fields, the format builders make a fmt
// body, Chunk adds tag and size, and Riff wraps the chunks into a file. Samples supplies a
// predictable pattern, so loaded data can be compared without keeping the original. Malformed
// inputs are mostly good files with a single field overwritten or the end cut off.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four bytes, so shorter tags must be filled with a blank, as in "fmt " and "cue ".
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The size field holds the body length without the pad byte. A 3-byte body therefore states 3 but
// takes 12 bytes in all: 8 of header, 3 of body and 1 of padding.
Bytes Chunk(const char* tag, const Bytes& body, bool pad = true) {
  Bytes c;
  PutTag(c, tag);
  Put32(c, uint32_t(body.size()));
  c.insert(c.end(), body.begin(), body.end());
  if (pad && body.size() % 2) c.push_back(0);
  return c;
}

// Makes the 16-byte form of the fmt body. The frame size follows from the arguments, so 2 channels
// of 16 bits give 4; for 12 bits the division rounds down, and mono gives 1.
Bytes PcmFormat(uint16_t channels, uint16_t bits, uint32_t rate, uint16_t tag = 1) {
  Bytes f;
  uint16_t block = uint16_t(channels * bits / 8);
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * block);
  Put16(f, block);
  Put16(f, bits);
  return f;
}

// Extends the plain body to 40 bytes. The 22 counts what follows that field: 2 bytes of valid
// bits, 4 of channel mask and a 16-byte GUID.
Bytes ExtensibleFormat(uint16_t channels, uint16_t bits, uint32_t mask, bool pcm = true) {
  Bytes f = PcmFormat(channels, bits, 48000, 0xFFFE);
  Put16(f, 22);
  Put16(f, bits);
  Put32(f, mask);
  const uint8_t guid[16] = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  f.insert(f.end(), guid, guid + 16);
  // The GUID is the last 16 bytes and its first byte carries the format code, so changing that
  // byte alone turns PCM into float.
  if (!pcm) f[f.size() - 16] = 3;  // IEEE float
  return f;
}

// The pattern repeats only after 256 bytes, so shifted data is noticed. A shorter run equals the
// start of a longer one, which lets a trimmed load be compared with Samples(size).
Bytes Samples(size_t n) {
  Bytes s(n);
  for (size_t i = 0; i < n; ++i) s[i] = uint8_t(i * 7 + 3);
  return s;
}

// The computed size includes the 4-byte WAVE tag but not the 8 bytes before it. The override is 64
// bits wide so that 0xFFFFFFFF can be passed as a real size and stay distinct from -1, which means
// no override.
Bytes Riff(const std::vector<Bytes>& chunks, int64_t sizeOverride = -1) {
  Bytes body;
  PutTag(body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes r;
  PutTag(r, "RIFF");
  Put32(r, sizeOverride >= 0 ? uint32_t(sizeOverride) : uint32_t(body.size()));
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

Bytes Wav(const Bytes& format, size_t dataBytes) {
  return Riff({Chunk("fmt ", format), Chunk("data", Samples(dataBytes))});
}

// Records the names CWaves asks for and answers with a fixed value per name.
std::string lastName;
// Returns 0x7000 plus the name's length, so AL_FORMAT_MONO8 with 15 letters gives 0x700F. Names of
// equal length share a value, which is why the tests compare lastName too.
ALenum FakeEnumValue(const ALchar* name) {
  lastName = name;
  return 0x7000 + ALenum(lastName.size());
}

class CWavesTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time out of each other's folders.
  std::filesystem::path m_dir =
      std::filesystem::temp_directory_path() /
      ("cwaves_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(m_dir); }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const Bytes& bytes, const char* name = "t.wav") {
    std::string path = (m_dir / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    // An empty vector may have a null data pointer, so the write is skipped and an empty file
    // remains.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  CWaves m_waves;
};

struct GoodCase {
  const char* label;
  Bytes file;
  // Bytes expected after loading, which can be fewer than the file holds: 11 bytes of 16-bit
  // stereo come to two whole frames, or 8.
  unsigned long size;
  unsigned long rate;
  const char* formatName;
};

TEST_F(CWavesTest, WellFormedFilesLoadWithTheirDataAndFormat) {
  // Speaker bits of the extensible channel mask. For 5.1 they add up to 0x3F.
  const uint32_t FL = 1, FR = 2, FC = 4, LFE = 8, BL = 0x10, BR = 0x20, BC = 0x100, SL = 0x200, SR = 0x400;
  std::vector<GoodCase> cases = {
      {"mono 8", Wav(PcmFormat(1, 8, 11025), 101), 101, 11025, "AL_FORMAT_MONO8"},
      {"mono 16", Wav(PcmFormat(1, 16, 22050), 200), 200, 22050, "AL_FORMAT_MONO16"},
      {"stereo 8", Wav(PcmFormat(2, 8, 44100), 64), 64, 44100, "AL_FORMAT_STEREO8"},
      {"stereo 16", Wav(PcmFormat(2, 16, 44100), 400), 400, 44100, "AL_FORMAT_STEREO16"},
      {"quad 16", Wav(PcmFormat(4, 16, 44100), 80), 80, 44100, "AL_FORMAT_QUAD16"},
      {"ext mono", Wav(ExtensibleFormat(1, 16, FC), 20), 20, 48000, "AL_FORMAT_MONO16"},
      {"ext stereo", Wav(ExtensibleFormat(2, 16, FL | FR), 40), 40, 48000, "AL_FORMAT_STEREO16"},
      {"ext rear", Wav(ExtensibleFormat(2, 16, BL | BR), 40), 40, 48000, "AL_FORMAT_REAR16"},
      {"ext quad", Wav(ExtensibleFormat(4, 16, FL | FR | BL | BR), 80), 80, 48000, "AL_FORMAT_QUAD16"},
      {"ext 5.1", Wav(ExtensibleFormat(6, 16, FL | FR | FC | LFE | BL | BR), 120), 120, 48000, "AL_FORMAT_51CHN16"},
      {"ext 6.1", Wav(ExtensibleFormat(7, 16, FL | FR | FC | LFE | BC | SL | SR), 140), 140, 48000,
       "AL_FORMAT_61CHN16"},
      {"ext 7.1", Wav(ExtensibleFormat(8, 16, FL | FR | FC | LFE | BL | BR | SL | SR), 160), 160, 48000,
       "AL_FORMAT_71CHN16"},
      // Other chunks (odd-sized ones padded) before, between and after.
      {"odd LIST first",
       Riff({Chunk("LIST", Samples(3)), Chunk("fmt ", PcmFormat(1, 16, 8000)), Chunk("data", Samples(10)),
             Chunk("cue ", Samples(5))}),
       10, 8000, "AL_FORMAT_MONO16"},
      {"data before fmt",
       Riff({Chunk("data", Samples(12)), Chunk("fact", Samples(4)), Chunk("fmt ", PcmFormat(2, 16, 8000))}), 12, 8000,
       "AL_FORMAT_STEREO16"},
      // A partial last frame is dropped; an 18-byte fmt (with cbSize) is plain PCM.
      {"partial frame", Wav(PcmFormat(2, 16, 8000), 11), 8, 8000, "AL_FORMAT_STEREO16"},
      {"fmt with cbSize",
       Riff({Chunk("fmt ",
                   [] {
                     Bytes f = PcmFormat(1, 8, 8000);
                     // A zero extension size makes the body 18 bytes long.
                     Put16(f, 0);
                     return f;
                   }()),
             Chunk("data", Samples(9))}),
       9, 8000, "AL_FORMAT_MONO8"},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = Write(c.file);
    WAVEID id = -1;
    ASSERT_TRUE(SUCCEEDED(m_waves.LoadWaveFile(path.c_str(), &id)));
    void* data = nullptr;
    unsigned long size = 0, rate = 0;
    ALenum format = 0;
    EXPECT_EQ(WR_OK, m_waves.GetWaveData(id, &data));
    EXPECT_EQ(WR_OK, m_waves.GetWaveSize(id, &size));
    EXPECT_EQ(WR_OK, m_waves.GetWaveFrequency(id, &rate));
    EXPECT_EQ(WR_OK, m_waves.GetWaveALBufferFormat(id, FakeEnumValue, &format));
    EXPECT_EQ(c.size, size);
    EXPECT_EQ(c.rate, rate);
    EXPECT_EQ(c.formatName, lastName);
    EXPECT_EQ(ALenum(0x7000 + lastName.size()), format);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0, std::memcmp(Samples(size).data(), data, size));
    EXPECT_EQ(WR_OK, m_waves.DeleteWaveFile(id));
    EXPECT_EQ(WR_INVALIDWAVEID, m_waves.GetWaveData(id, &data));
  }
}

TEST_F(CWavesTest, LayoutsOpenALCannotTakeLoadButHaveNoFormat) {
  const uint32_t FL = 1, FR = 2, FC = 4;
  // Each file holds whole frames, for example 24 bytes at 12 per frame for six channels, so
  // loading has no reason to fail and only the format lookup can refuse.
  std::vector<std::pair<const char*, Bytes>> cases = {
      {"plain 6 channels", Wav(PcmFormat(6, 16, 8000), 24)},
      {"plain 3 channels", Wav(PcmFormat(3, 16, 8000), 12)},
      {"quad 8-bit", Wav(PcmFormat(4, 8, 8000), 8)},
      {"24-bit mono", Wav(PcmFormat(1, 24, 8000), 9)},
      {"ext 3.0", Wav(ExtensibleFormat(3, 16, FL | FR | FC), 12)},
      {"ext stereo with a wrong mask", Wav(ExtensibleFormat(2, 16, FL | FC), 8)},
  };
  for (const auto& [label, file] : cases) {
    SCOPED_TRACE(label);
    WAVEID id = -1;
    ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(Write(file).c_str(), &id));
    ALenum format = 0;
    EXPECT_LT(m_waves.GetWaveALBufferFormat(id, FakeEnumValue, &format), 0);
    m_waves.DeleteWaveFile(id);
  }
  // A name OpenAL does not know also fails.
  WAVEID id = -1;
  ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(Write(Wav(PcmFormat(1, 8, 8000), 4)).c_str(), &id));
  ALenum format = 0;
  EXPECT_LT(m_waves.GetWaveALBufferFormat(
                id, [](const ALchar*) -> ALenum { return 0; }, &format),
            0);
}

TEST_F(CWavesTest, MalformedFilesFailCleanly) {
  Bytes good = Wav(PcmFormat(1, 16, 8000), 100);
  auto truncated = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
  // Takes the bytes by value, so the shared good file stays intact for the other cases. In a plain
  // file the fmt size is at offset 16, channels at 22, block align at 32 and bits at 34; an
  // extensible one has its valid bits at 38.
  auto withU32 = [](Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  auto withU16 = [](Bytes b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
    return b;
  };
  const Bytes extensible = ExtensibleFormat(2, 16, 3);
  // The two large constants are "WAVE" and "RIFF" read as little-endian numbers; adding 1 changes
  // just the first letter. In the overflow case 65535 * 32 / 8 is 0x3FFFC, whose low 16 bits are
  // 0xFFFC, so a check done in 16 bits would wrongly find the block align correct. The shortened
  // RIFF size, 4 + 24, covers the WAVE tag and the fmt chunk only.
  std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty file", {}},
      {"only RIFF", truncated(4)},
      {"no WAVE tag", withU32(good, 8, 0x45564157 + 1)},
      {"not RIFF", withU32(good, 0, 0x46464952 + 1)},
      {"header only", truncated(12)},
      {"fmt header cut", truncated(16)},
      {"fmt body cut", truncated(28)},
      {"no data chunk", Riff({Chunk("fmt ", PcmFormat(1, 16, 8000))})},
      {"no fmt chunk", Riff({Chunk("data", Samples(10))})},
      {"zero-size fmt", Riff({Chunk("fmt ", {}), Chunk("data", Samples(10))})},
      {"short fmt", Riff({Chunk("fmt ", Bytes(14, 1)), Chunk("data", Samples(10))})},
      {"fmt size past the file", withU32(truncated(36), 16, 0xFFFFFFF0)},
      {"data chunk empty", Wav(PcmFormat(1, 16, 8000), 0)},
      {"data shorter than a frame", Wav(PcmFormat(2, 16, 8000), 3)},
      {"zero channels", Wav(PcmFormat(0, 16, 8000), 10)},
      {"zero rate", Wav(PcmFormat(1, 16, 0), 10)},
      {"zero bits", Wav(PcmFormat(1, 0, 8000), 10)},
      {"odd bits", Wav(PcmFormat(1, 12, 8000), 10)},
      {"block align wrong", withU16(good, 32, 4)},
      // 0xFFFF channels of 32 bits: a frame the 16-bit block align cannot hold.
      {"frame size overflows", withU16(withU16(withU16(good, 22, 0xFFFF), 34, 32), 32, 0xFFFC)},
      {"not PCM", Wav(PcmFormat(1, 16, 8000, 3), 10)},
      {"ext float", Wav(ExtensibleFormat(2, 16, 3, false), 8)},
      {"ext too short",
       Riff({Chunk("fmt ", Bytes(extensible.begin(), extensible.begin() + 30)), Chunk("data", Samples(8))})},
      {"ext valid bits above bits", withU16(Wav(ExtensibleFormat(2, 16, 3), 8), 38, 24)},
      // The RIFF size ends the walk before the data chunk.
      {"RIFF size cuts data off", Riff({Chunk("fmt ", PcmFormat(1, 16, 8000)), Chunk("data", Samples(10))}, 4 + 24)},
      // A chunk whose size runs past the file: the walk ends there, no data.
      {"chunk never ends", Riff({Chunk("fmt ", PcmFormat(1, 16, 8000)),
                                 withU32(Chunk("LIST", Samples(6)), 4, 0xFFFFFFFF), Chunk("data", Samples(10))})},
  };
  for (const auto& [label, file] : cases) {
    SCOPED_TRACE(label);
    // An arbitrary start value shows that a failed load leaves the caller's id untouched.
    WAVEID id = 77;
    EXPECT_LT(m_waves.LoadWaveFile(Write(file).c_str(), &id), 0);
    EXPECT_EQ(77, id);
  }
  EXPECT_EQ(WR_INVALIDPARAM, m_waves.LoadWaveFile(Write(good).c_str(), nullptr));
  WAVEID id = 0;
  EXPECT_EQ(WR_INVALIDFILENAME, m_waves.LoadWaveFile((m_dir / "missing.wav").c_str(), &id));
  // On POSIX systems a directory can be opened for reading and fail only at the first read, so any
  // error code is accepted.
  EXPECT_LT(m_waves.LoadWaveFile(m_dir.c_str(), &id), 0);
}

TEST_F(CWavesTest, SizesPastTheEndAreClampedToWhatIsThere) {
  // A data size of 0xFFFFFFFF (as streaming writers leave it) and a RIFF size
  // past the file: the samples present load, in whole frames.
  Bytes file = Riff({Chunk("fmt ", PcmFormat(2, 16, 8000)), Chunk("data", Samples(22))}, 0xFFFFFFFF);
  // The data chunk comes last and its even length needs no padding, so its size field is the 4
  // bytes just before the 22 sample bytes. Those hold five whole 4-byte frames, hence 20.
  for (int i = 0; i < 4; ++i) file[file.size() - 22 - 4 + i] = 0xFF;
  WAVEID id = -1;
  ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(Write(file).c_str(), &id));
  unsigned long size = 0;
  m_waves.GetWaveSize(id, &size);
  EXPECT_EQ(20u, size);
  // A file cut inside its data keeps the frames before the cut.
  Bytes cut = Wav(PcmFormat(1, 16, 8000), 100);
  // The header still claims 100 bytes but 69 remain, and with 2-byte frames the odd one is
  // dropped, leaving 68.
  cut.resize(cut.size() - 31);
  ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(Write(cut, "cut.wav").c_str(), &id));
  m_waves.GetWaveSize(id, &size);
  EXPECT_EQ(68u, size);
}

TEST_F(CWavesTest, IdsAreReusedAndUnknownIdsFail) {
  std::string path = Write(Wav(PcmFormat(1, 8, 8000), 4));
  WAVEID a = -1, b = -1, c = -1;
  ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(path.c_str(), &a));
  ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(path.c_str(), &b));
  EXPECT_NE(a, b);
  EXPECT_EQ(WR_OK, m_waves.DeleteWaveFile(a));
  EXPECT_EQ(WR_INVALIDWAVEID, m_waves.DeleteWaveFile(a));
  ASSERT_EQ(WR_OK, m_waves.LoadWaveFile(path.c_str(), &c));
  // The id freed by the delete is handed out again while b is still loaded.
  EXPECT_EQ(a, c);
  unsigned long value = 0;
  void* data = nullptr;
  ALenum format = 0;
  // One id below the valid range and one far above those issued here, tried on each getter because
  // each has to reject it by itself.
  for (WAVEID bad : {-1, 5000}) {
    EXPECT_EQ(WR_INVALIDWAVEID, m_waves.GetWaveSize(bad, &value));
    EXPECT_EQ(WR_INVALIDWAVEID, m_waves.GetWaveFrequency(bad, &value));
    EXPECT_EQ(WR_INVALIDWAVEID, m_waves.GetWaveData(bad, &data));
    EXPECT_EQ(WR_INVALIDWAVEID, m_waves.GetWaveALBufferFormat(bad, FakeEnumValue, &format));
  }
}

}  // namespace
