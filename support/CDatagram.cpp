/*
 * Appends values at m_size and reads them back at m_readPosition, so writing never disturbs
 * reading. Writes that add bytes get their room from Grow, which also advances the size, so the
 * caller must fill what it asked for. Integer reads meet in ReadLittleEndian, which checks the
 * bounds before it moves the position; floats and strings are built on them. When memory runs out,
 * std::bad_alloc is thrown.
 */
#include "CDatagram.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace qor {

namespace {

constexpr float kFloatFailure = -1.0f;

uint8_t* allocateBlock(int32_t capacity) {
  void* block = std::malloc(size_t(capacity));
  if (!block) throw std::bad_alloc();
  return static_cast<uint8_t*>(block);
}

}  // namespace

// The delegated constructor sets m_sized, so it is cleared afterwards.
CDatagram::CDatagram() : CDatagram(0) { m_sized = false; }

// A request of 100 gets 256 bytes and one of 1000 gets 1000, with the size 0 in both cases.
// m_capacity must stay declared before m_data, whose initializer uses it.
CDatagram::CDatagram(int32_t requestedSize)
    : m_readFailed(false),
      m_sized(true),
      m_writeFailed(false),
      m_readPosition(0),
      m_capacity(requestedSize > kMinimumCapacity ? requestedSize : kMinimumCapacity),
      m_size(0),
      m_data(allocateBlock(m_capacity)) {}

CDatagram::CDatagram(const CDatagram& other) : m_data(nullptr) { CopyFrom(other); }

CDatagram& CDatagram::operator=(const CDatagram& other) {
  if (this != &other) {
    // The old block is freed only after the copy has succeeded, because CopyFrom overwrites m_data
    // without freeing it.
    uint8_t* old = m_data;
    CopyFrom(other);
    std::free(old);
  }
  return *this;
}

void CDatagram::CopyFrom(const CDatagram& other) {
  // Allocating before any field changes leaves the target intact if this throws.
  uint8_t* block = allocateBlock(other.m_capacity);
  if (other.m_size > 0) std::memcpy(block, other.m_data, size_t(other.m_size));
  m_readFailed = other.m_readFailed;
  m_sized = other.m_sized;
  m_writeFailed = other.m_writeFailed;
  m_readPosition = other.m_readPosition;
  m_capacity = other.m_capacity;
  m_size = other.m_size;
  m_data = block;
}

CDatagram::~CDatagram() {
  std::free(m_data);
  m_data = nullptr;
  m_size = 0;
}

void CDatagram::SetReadPosition(int32_t position) {
  // A position equal to the size is allowed; the next read there fails.
  m_readPosition = position < 0 ? 0 : (position > m_size ? m_size : position);
  m_readFailed = false;
}

bool CDatagram::IsSuccessRead() const { return !m_readFailed; }
bool CDatagram::IsSuccessWrite() const { return !m_writeFailed; }

uint8_t* CDatagram::Grow(int32_t n) {
  // Summed in 64 bits so that a size beyond int32_t is caught instead of wrapping.
  int64_t needed = int64_t(m_size) + n;
  if (needed > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
  // With capacity 256, size 250 and n 10, needed is 260 and the block grows to 256 * (1 + 1) =
  // 512.
  if (needed > m_capacity) {
    // Grown by a whole multiple of the current capacity.
    int64_t capacity = int64_t(m_capacity) * (needed / m_capacity + 1);
    if (capacity < kMinimumCapacity) capacity = kMinimumCapacity;
    if (capacity > std::numeric_limits<int32_t>::max()) capacity = std::numeric_limits<int32_t>::max();
    // Kept apart from m_data, since a failed realloc leaves the old block allocated. Success may
    // move the block, so pointers taken from GetData earlier must not be used after a write.
    void* block = std::realloc(m_data, size_t(capacity));
    if (!block) throw std::bad_alloc();
    m_data = static_cast<uint8_t*>(block);
    m_capacity = int32_t(capacity);
  }
  uint8_t* at = m_data + m_size;
  m_size = int32_t(needed);
  return at;
}

void CDatagram::WriteByte(uint8_t value) { *Grow(1) = value; }

void CDatagram::WriteShort(uint16_t value) {
  uint8_t* at = Grow(2);
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void CDatagram::WriteInt(uint32_t value) {
  uint8_t* at = Grow(4);
  // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

void CDatagram::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteInt(bits);
}

void CDatagram::WriteWString(const char16_t* text) {
  if (text) {
    for (; *text; ++text) WriteShort(uint16_t(*text));
  }
  WriteShort(0);
}

void CDatagram::WriteBytes(int32_t count, const void* source) {
  if (!source || count <= 0) return;
  const uint8_t* from = static_cast<const uint8_t*>(source);
  // Bytes of this very buffer may move when it grows: copy them by offset.
  if (m_size > 0 && from >= m_data && from < m_data + m_size) {
    size_t offset = size_t(from - m_data);
    uint8_t* at = Grow(count);
    std::memmove(at, m_data + offset, size_t(count));
    return;
  }
  std::memcpy(Grow(count), from, size_t(count));
}

uint32_t CDatagram::ReadLittleEndian(int32_t width, uint32_t failureValue) {
  // A read that does not fit leaves the position alone. With 3 bytes left ReadInt fails, and a
  // following ReadShort still returns real data while the flag stays set.
  if (int64_t(m_readPosition) + width > m_size) {
    m_readFailed = true;
    return failureValue;
  }
  uint32_t value = 0;
  for (int32_t i = 0; i < width; ++i) value |= uint32_t(m_data[m_readPosition + i]) << (8 * i);
  m_readPosition += width;
  return value;
}

uint8_t CDatagram::ReadByte() { return uint8_t(ReadLittleEndian(1, 0xFFu)); }
uint16_t CDatagram::ReadShort() { return uint16_t(ReadLittleEndian(2, 0xFFFFu)); }
uint32_t CDatagram::ReadInt() { return ReadLittleEndian(4, 0xFFFFFFFFu); }

float CDatagram::ReadFloat() {
  // Checked here as well, because ReadInt's failure value reinterpreted as a float would be a NaN,
  // not -1.
  if (int64_t(m_readPosition) + 4 > m_size) {
    m_readFailed = true;
    return kFloatFailure;
  }
  uint32_t bits = ReadInt();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

const char16_t* CDatagram::ReadWString() {
  // Shared by the datagrams of one thread; the next call reuses it.
  thread_local char16_t units[kMaxStringUnits + 1];
  int32_t count = 0;
  // Past the end ReadByte yields 0xFF, which is no terminator, so a cut-off string is filled with
  // 0xFFFF units up to the limit; the failure flag tells it apart.
  while (count < kMaxStringUnits) {
    uint8_t low = ReadByte();
    uint8_t high = ReadByte();
    if (low == 0 && high == 0) break;
    units[count++] = char16_t(low | (high << 8));
  }
  units[count] = 0;
  return units;
}

}  // namespace qor
