#include "BestTimeFile.h"

#include <windows.h>

#include <cstring>

namespace besttime {

void Scramble(char* text, uint32_t* packed) {
  for (int i = 0; i < kTextLength; ++i) text[i] = char(uint8_t(text[i]) ^ kKey);
  *packed ^= kKey;
}

namespace {

// Up to n bytes, fewer when the file ends first; how many came.
DWORD ReadUpTo(HANDLE file, unsigned char* bytes, DWORD n) {
  DWORD total = 0, got = 0;
  while (total < n && ReadFile(file, bytes + total, n - total, &got, nullptr) && got > 0) total += got;
  return total;
}

// Only a file on the disk is read: a FIFO or a device at the path could
// hold the read for ever, so it counts as a file that cannot be opened.
bool ReadRecord(char (&text)[13], uint32_t* packed) {
  HANDLE file = CreateFileA(kPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  // Missing bytes of the packed time read as zero; missing text positions
  // keep what the field held.
  unsigned char bytes[kRecordLength] = {};
  const DWORD got = ReadUpTo(file, bytes, packed ? kRecordLength : kTextLength);
  CloseHandle(file);
  std::memcpy(text, bytes, got < DWORD(kTextLength) ? got : DWORD(kTextLength));
  uint32_t value =
      uint32_t(bytes[12]) | uint32_t(bytes[13]) << 8 | uint32_t(bytes[14]) << 16 | uint32_t(bytes[15]) << 24;
  Scramble(text, &value);
  if (packed) *packed = value;
  return true;
}

}  // namespace

bool ReadText(char (&text)[13]) {
  if (ReadRecord(text, nullptr)) return true;
  // Copies 13 bytes, terminator included, whereas a successful read leaves text[12] to the caller.
  std::memcpy(text, kDefaultText, sizeof text);
  return false;
}

bool Read(char (&text)[13], uint32_t* packed) {
  if (ReadRecord(text, packed)) return true;
  std::memcpy(text, kDefaultText, sizeof text);
  *packed = 0;
  return false;
}

}  // namespace besttime
