#include "BestTimeFile.h"

#include <cstdio>
#include <cstring>

#include "File.h"

namespace besttime {

void Scramble(char* text, uint32_t* packed) {
  for (int i = 0; i < kTextLength; ++i) text[i] = char(uint8_t(text[i]) ^ kKey);
  *packed ^= kKey;
}

namespace {

bool ReadFile(char (&text)[13], uint32_t* packed) {
  File file;
  if (!file.Open(kPath, File::kRead, true)) return false;
  file.Read(text, kTextLength);
  uint32_t value = packed ? file.ReadInt() : 0;
  file.Close();
  Scramble(text, &value);
  if (packed) *packed = value;
  return true;
}

}  // namespace

bool ReadText(char (&text)[13]) {
  if (ReadFile(text, nullptr)) return true;
  std::memcpy(text, kDefaultText, sizeof text);
  return false;
}

bool Read(char (&text)[13], uint32_t* packed) {
  if (ReadFile(text, packed)) return true;
  std::memcpy(text, kDefaultText, sizeof text);
  *packed = 0;
  return false;
}

bool WriteTemporary(const char* text, uint32_t packed) {
  char bytes[kTextLength];
  std::memcpy(bytes, text, kTextLength);
  Scramble(bytes, &packed);
  File file;
  if (!file.Open(kTemporaryPath, File::kWrite, true)) return false;
  file.Write(bytes, kTextLength);
  file.WriteInt(packed);
  bool written = std::fflush(file.GetFile()) == 0 && std::ferror(file.GetFile()) == 0;
  file.Close();
  return written;
}

bool ReplaceWithTemporary() { return std::rename(kTemporaryPath, kPath) == 0; }

bool Write(const char* text, uint32_t packed) {
  if (!WriteTemporary(text, packed)) {
    std::remove(kTemporaryPath);
    return false;
  }
  return ReplaceWithTemporary();
}

}  // namespace besttime
