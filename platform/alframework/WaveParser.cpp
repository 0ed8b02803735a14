/*
 * Walks the chunks of a RIFF WAVE stream through a Source and reports where the samples lie and
 * how they are laid out. Parse checks the RIFF header, steps from chunk to chunk, hands the format
 * chunk to ParseFormat and notes the place and clamped size of the data chunk. The two chunks may
 * come in either order, so the sample size is rounded to whole frames only after the walk.
 * BufferFormatName later maps the checked format to an OpenAL name.
 */
#include "WaveParser.h"

#include <algorithm>
#include <cstring>

namespace wave {
namespace {

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kPlainFormatSize = 16;
// The plain 16 bytes, a 2-byte extra-size field and the 22 extra bytes it must announce: 16 + 2 +
// 22 = 40.
constexpr size_t kExtensibleFormatSize = 40;
constexpr uint16_t kExtensibleExtraSize = 22;
// KSDATAFORMAT_SUBTYPE_PCM as it lies in the file.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The size is that of the chunk within the file, which may exceed the bytes held in body. Parse
// supplies a 40-byte zero-filled buffer, so the size tests, not the buffer's contents, tell
// whether a field was really present.
WAVERESULT ParseFormat(const uint8_t* body, uint64_t size, Format& format) {
  if (size < kPlainFormatSize) return WR_BADWAVEFILE;
  format.tag = U16(body);
  format.channels = U16(body + 2);
  format.rate = U32(body + 4);
  format.blockAlign = U16(body + 12);
  format.bits = U16(body + 14);
  if (format.tag == kFormatExtensible) {
    if (size < kExtensibleFormatSize || U16(body + 16) < kExtensibleExtraSize) return WR_BADWAVEFILE;
    uint16_t validBits = U16(body + 18);
    format.channelMask = U32(body + 20);
    if (std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) return WR_NOTSUPPORTEDYET;
    // Fewer valid bits than the container holds is accepted, such as 24 valid bits in a 32-bit
    // sample.
    if (validBits > format.bits) return WR_BADWAVEFILE;
  } else if (format.tag != kFormatPcm) {
    return WR_NOTSUPPORTEDYET;
  }
  if (format.channels == 0 || format.rate == 0) return WR_BADWAVEFILE;
  if (format.bits == 0 || format.bits % 8 != 0 || format.bits > 32) return WR_NOTSUPPORTEDYET;
  // Computed wide: a frame larger than the 16-bit field can hold is a bad header.
  uint64_t frame = uint64_t(format.channels) * (format.bits / 8);
  // Past this test blockAlign is at least 1, since channels and bytes per sample are both nonzero;
  // Parse relies on that when it divides by it. Stereo 16-bit gives 2 * 2 = 4.
  if (frame != format.blockAlign) return WR_BADWAVEFILE;
  return WR_OK;
}

}  // namespace

bool MemorySource::ReadAt(uint64_t offset, void* out, size_t count) {
  // Comparing with the remaining length avoids the wrap that offset + count could suffer.
  if (offset > m_size || count > m_size - offset) return false;
  std::memcpy(out, m_bytes + offset, count);
  return true;
}

// On failure the layout may already hold a format or data offset; dataSize is written only on
// success.
WAVERESULT Parse(Source& source, Layout& layout) {
  uint8_t header[kRiffHeaderSize];
  if (!source.ReadAt(0, header, sizeof header)) return WR_BADWAVEFILE;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return WR_BADWAVEFILE;
  // Every chunk lies inside the RIFF chunk and inside the file.
  const uint64_t end = std::min<uint64_t>(source.Size(), kChunkHeaderSize + uint64_t(U32(header + 4)));

  bool haveFormat = false, haveData = false;
  uint64_t dataSize = 0;
  uint64_t pos = kRiffHeaderSize;
  while (pos + kChunkHeaderSize <= end && !(haveFormat && haveData)) {
    uint8_t chunk[kChunkHeaderSize];
    if (!source.ReadAt(pos, chunk, sizeof chunk)) return WR_BADWAVEFILE;
    const uint64_t declared = U32(chunk + 4);
    const uint64_t body = pos + kChunkHeaderSize;
    // The loop condition keeps body at or before end, so the subtraction cannot wrap. A chunk
    // declaring 1000 bytes with 600 left counts as 600, which lets a cut-off data chunk still
    // load.
    const uint64_t size = std::min(declared, end - body);
    if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t bytes[kExtensibleFormatSize] = {};
      size_t want = size_t(std::min<uint64_t>(size, sizeof bytes));
      if (!source.ReadAt(body, bytes, want)) return WR_BADWAVEFILE;
      WAVERESULT result = ParseFormat(bytes, size, layout.format);
      if (result != WR_OK) return result;
      haveFormat = true;
    } else if (!haveData && std::memcmp(chunk, "data", 4) == 0) {
      layout.dataOffset = body;
      dataSize = size;
      haveData = true;
    }
    // Odd-sized chunks are followed by one pad byte; each turn moves on by at
    // least a chunk header, so the walk always ends.
    pos = body + declared + (declared & 1);
  }
  if (!haveFormat || !haveData) return WR_BADWAVEFILE;
  // A data chunk of 1003 bytes with 4-byte frames becomes 1000. Less than one frame leaves zero
  // and is refused.
  dataSize -= dataSize % layout.format.blockAlign;
  if (dataSize == 0) return WR_BADWAVEFILE;
  // The size never exceeds the chunk's 32-bit declared length, so the cast loses nothing.
  layout.dataSize = uint32_t(dataSize);
  return WR_OK;
}

const char* BufferFormatName(const Format& format) {
  const bool is8 = format.bits == 8, is16 = format.bits == 16;
  // Plain PCM carries no speaker mask and counts as 0. Mono, stereo and four channels accept 0 as
  // the usual arrangement; six or more channels need an exact mask, so plain files of that width
  // get nullptr.
  const uint32_t mask = format.tag == kFormatExtensible ? format.channelMask : 0;
  const uint32_t front = kFrontLeft | kFrontRight;
  const uint32_t back = kBackLeft | kBackRight;
  const uint32_t side = kSideLeft | kSideRight;
  const uint32_t centreAndLfe = kFrontCenter | kLowFrequency;
  switch (format.channels) {
    case 1:
      if (mask == 0 || mask == kFrontCenter) return is8 ? "AL_FORMAT_MONO8" : is16 ? "AL_FORMAT_MONO16" : nullptr;
      return nullptr;
    case 2:
      if (mask == 0 || mask == front) return is8 ? "AL_FORMAT_STEREO8" : is16 ? "AL_FORMAT_STEREO16" : nullptr;
      if (mask == back && is16) return "AL_FORMAT_REAR16";
      return nullptr;
    case 4:
      if ((mask == 0 || mask == (front | back)) && is16) return "AL_FORMAT_QUAD16";
      return nullptr;
    case 6:
      // Surround speakers may be given as back (mask 0x3F) or side (mask 0x60F); both map to the
      // same name.
      if ((mask == (front | centreAndLfe | back) || mask == (front | centreAndLfe | side)) && is16)
        return "AL_FORMAT_51CHN16";
      return nullptr;
    case 7:
      if (mask == (front | centreAndLfe | kBackCenter | side) && is16) return "AL_FORMAT_61CHN16";
      return nullptr;
    case 8:
      if (mask == (front | centreAndLfe | back | side) && is16) return "AL_FORMAT_71CHN16";
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace wave
