#include "File.h"

#include <cstring>

#include "Log.h"

namespace {
const char* const kModes[3][2] = {{"r", "rb"}, {"w", "wb"}, {"a", "ab"}};
}

bool File::Open(const char* path, uint16_t mode, bool binary) {
  if (!path || mode > kAppend) return false;
  file_ = std::fopen(path, kModes[mode][binary ? 1 : 0]);
  return file_ != nullptr;
}

void File::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void File::WriteInt(uint32_t value) {
  unsigned char b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  Write(b, 4);
}

void File::Write(const void* buffer, size_t n) {
  if (file_ && buffer && n) std::fwrite(buffer, 1, n, file_);
}

// A short read keeps the bytes it got; the missing high bytes stay zero, as
// the best-time file relies on for a cut-off record.
uint32_t File::ReadInt() {
  unsigned char b[4] = {0, 0, 0, 0};
  if (file_) std::fread(b, 1, 4, file_);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float File::ReadFloat() {
  unsigned char b[4] = {0, 0, 0, 0};
  if (file_) std::fread(b, 1, 4, file_);
  uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void* File::Read(void* buffer, size_t n) {
  if (file_ && buffer && n) std::fread(buffer, 1, n, file_);
  return buffer;
}

char* File::ReadLine(char* buffer, int size) {
  if (size > 0) std::memset(buffer, 0, size_t(size));
  if (!file_ || std::feof(file_)) return nullptr;
  if (size <= 0) return buffer;
  int length = 0;
  bool cut = false;
  for (;;) {
    int c = std::fgetc(file_);
    if (c == EOF || c == '\n' || c == '\0') break;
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
  if (!file_ || origin < 0 || origin > 2) return -1;
  return std::fseek(file_, offset, kOrigins[origin]);
}
