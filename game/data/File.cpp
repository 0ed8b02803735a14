/*
 * Wraps one stdio stream for text and binary data. Open sets the stream that the other methods
 * use, and without one reads give zeros or leave the buffer alone, and writes do nothing. Integers
 * are built byte by byte with shifts, so the file layout does not depend on the machine's byte
 * order.
 */
#include "File.h"

#include <cstring>

#include "Log.h"

namespace {
const char* const kModes[3][2] = {{"r", "rb"}, {"w", "wb"}, {"a", "ab"}};
}

bool File::Open(const char* path, uint16_t mode, bool binary) {
  // Keeps the index inside kModes, whose rows follow the Mode values.
  if (!path || mode > kAppend) return false;
  m_file = std::fopen(path, kModes[mode][binary ? 1 : 0]);
  return m_file != nullptr;
}

void File::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

void File::WriteInt(uint32_t value) {
  unsigned char b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  Write(b, 4);
}

void File::Write(const void* buffer, size_t n) {
  if (m_file && buffer && n) std::fwrite(buffer, 1, n, m_file);
}

// A short read keeps the bytes it got; the missing high bytes stay zero, as
// the best-time file relies on for a cut-off record.
uint32_t File::ReadInt() {
  unsigned char b[4] = {0, 0, 0, 0};
  if (m_file) std::fread(b, 1, 4, m_file);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float File::ReadFloat() {
  unsigned char b[4] = {0, 0, 0, 0};
  if (m_file) std::fread(b, 1, 4, m_file);
  uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  // Copying the bits avoids an invalid pointer cast: bytes 00 00 80 3F give 0x3F800000, which is
  // 1.0.
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void* File::Read(void* buffer, size_t n) {
  if (m_file && buffer && n) std::fread(buffer, 1, n, m_file);
  return buffer;
}

char* File::ReadLine(char* buffer, int size) {
  if (size > 0) std::memset(buffer, 0, size_t(size));
  // The end flag is set only by a read that met the end, so a file holding "a" and a line feed
  // gives "a", then an empty line, then null.
  if (!m_file || std::feof(m_file)) return nullptr;
  if (size <= 0) return buffer;
  int length = 0;
  bool cut = false;
  for (;;) {
    int c = std::fgetc(m_file);
    if (c == EOF || c == '\n' || c == '\0') break;
    // With size 4, "abcdef" is stored as "abc"; the rest is still consumed, so the next call
    // starts on the next line.
    if (length < size - 1)
      buffer[length++] = char(c);
    else
      cut = true;
  }
  if (cut) Log(0, "File::line longer than [%d] bytes cut.", size - 1);
  return buffer;
}

int File::Seek(long offset, int origin) {
  static const int kOrigins[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (!m_file || origin < 0 || origin > 2) return -1;
  return std::fseek(m_file, offset, kOrigins[origin]);
}
