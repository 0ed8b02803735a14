// A growable little-endian byte buffer: values are appended at the end and
// read back from a read position. A read past the written data sets a
// failure flag that stays set until the read position is set again, and
// yields a fixed failure value instead of throwing.
#pragma once
#include <cstdint>

#include "QorApi.h"

namespace qor {

// Only the copy operations, the two success queries and the virtual table are
// exported; everything else is internal to the library and declared only
// inside it.
class QOR_API CDatagram {
 public:
  // Copies own a block of their own holding the same bytes.
  CDatagram(const CDatagram& other);
  CDatagram& operator=(const CDatagram& other);
  // Not exported: datagrams are made and destroyed inside the library.
  QOR_LOCAL virtual ~CDatagram();

  bool IsSuccessRead() const;
  bool IsSuccessWrite() const;

#if QOR_INSIDE_LIBRARY
  static const int32_t kMinimumCapacity = 256;
  // ReadWString takes at most this many UTF-16 units of one string.
  static const int32_t kMaxStringUnits = 1023;

  QOR_LOCAL CDatagram();
  QOR_LOCAL explicit CDatagram(int32_t requestedSize);

  const uint8_t* GetData() const { return m_data; }
  uint8_t* GetData() { return m_data; }
  int32_t GetSize() const { return m_size; }
  int32_t GetCapacity() const { return m_capacity; }

  // Positions outside 0..size are clamped into it.
  QOR_LOCAL void SetReadPosition(int32_t position);
  int32_t GetReadPosition() const { return m_readPosition; }

  QOR_LOCAL void WriteByte(uint8_t value);
  QOR_LOCAL void WriteShort(uint16_t value);
  QOR_LOCAL void WriteInt(uint32_t value);
  QOR_LOCAL void WriteFloat(float value);
  // All units and the terminating zero unit; a null string writes only the zero.
  QOR_LOCAL void WriteWString(const char16_t* text);
  // A null source or a count below 1 appends nothing.
  QOR_LOCAL void WriteBytes(int32_t count, const void* source);

  // Failure values: 0xFF, 0xFFFF, 0xFFFFFFFF and -1.0.
  QOR_LOCAL uint8_t ReadByte();
  QOR_LOCAL uint16_t ReadShort();
  QOR_LOCAL uint32_t ReadInt();
  QOR_LOCAL float ReadFloat();
  // Points into a per-thread buffer that the next call on the thread reuses.
  QOR_LOCAL const char16_t* ReadWString();

 private:
  // Makes room for n more bytes and returns where they go.
  QOR_LOCAL uint8_t* Grow(int32_t n);
  QOR_LOCAL uint32_t ReadLittleEndian(int32_t width, uint32_t failureValue);
  QOR_LOCAL void CopyFrom(const CDatagram& other);
#endif

 private:
  bool m_readFailed;
  bool m_sized;
  bool m_writeFailed;
  int32_t m_readPosition;
  int32_t m_capacity;
  int32_t m_size;
  uint8_t* m_data;
};

}  // namespace qor
