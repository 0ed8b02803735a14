// The RIFF WAVE chunk walk behind CWaves, over any random-access byte source,
// so that a file and a block in memory are read by the same code.
#pragma once
#include "CWaves.h"

#include <cstddef>
#include <cstdint>

namespace wave {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Speaker bits of the extensible layout's channel mask.
constexpr uint32_t kFrontLeft = 0x1, kFrontRight = 0x2, kFrontCenter = 0x4, kLowFrequency = 0x8;
constexpr uint32_t kBackLeft = 0x10, kBackRight = 0x20, kBackCenter = 0x100;
constexpr uint32_t kSideLeft = 0x200, kSideRight = 0x400;

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
  uint32_t channelMask = 0;  // extensible layout only
};

struct Layout {
  Format format;
  uint64_t dataOffset = 0;
  uint32_t dataSize = 0;  // clamped to the file and rounded down to whole frames
};

class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly `count` bytes at `offset`; false when they are not all there.
  virtual bool ReadAt(uint64_t offset, void* out, size_t count) = 0;
};

class MemorySource : public Source {
 public:
  MemorySource(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
  uint64_t Size() const override { return m_size; }
  bool ReadAt(uint64_t offset, void* out, size_t count) override;

 private:
  const uint8_t* m_bytes;
  size_t m_size;
};

// Finds and checks the "fmt " and "data" chunks; reads no sample data.
WAVERESULT Parse(Source& source, Layout& layout);

// The OpenAL format name for this layout, or nullptr when OpenAL has none.
const char* BufferFormatName(const Format& format);

}  // namespace wave
