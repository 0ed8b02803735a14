/*
 * Reads the saved record and undoes its XOR scrambling. Both public readers go through ReadRecord
 * and put the default text in place when the file cannot be opened.
 */
#include "BestTimeFile.h"

#include <cstring>

#include "File.h"

namespace besttime {

void Scramble(char* text, uint32_t* packed) {
  for (int i = 0; i < kTextLength; ++i) text[i] = char(uint8_t(text[i]) ^ kKey);
  *packed ^= kKey;
}

namespace {

bool ReadRecord(char (&text)[13], uint32_t* packed) {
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
