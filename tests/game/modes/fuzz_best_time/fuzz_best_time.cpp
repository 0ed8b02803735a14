// libFuzzer entry over the two best-time readers: whatever "./DAT/ADV.PAK"
// holds, the title's and the result screen's reads give exactly the bytes
// the file supplies, descrambled, keep what the file does not supply, and
// never touch the text's terminator.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "BestTimeFile.h"
#include "fuzz_scratch_dir.h"

namespace {

// What was in the text before the read: a pattern the file cannot be
// mistaken for.
void Prefill(char (&text)[13]) {
  for (int i = 0; i < 13; ++i) text[i] = char(0xA0 + i);
}

void CheckText(const char (&text)[13], const uint8_t* bytes, size_t size) {
  for (int i = 0; i < besttime::kTextLength; ++i) {
    const uint8_t before = size_t(i) < size ? bytes[i] : uint8_t(0xA0 + i);
    if (uint8_t(text[i]) != uint8_t(before ^ besttime::kKey)) std::abort();
  }
  if (uint8_t(text[12]) != 0xAC) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  testkit::EnterDir();
  mkdir("DAT", 0700);
  testkit::WriteFile(besttime::kPath, bytes, size);

  char text[13];
  Prefill(text);
  if (!besttime::ReadText(text)) std::abort();
  CheckText(text, bytes, size);

  Prefill(text);
  uint32_t packed = 0xDEADBEEF;
  if (!besttime::Read(text, &packed)) std::abort();
  CheckText(text, bytes, size);
  // The packed time: the bytes after the text that the file holds, the
  // missing ones zero, then the low byte descrambled.
  uint32_t expected = 0;
  for (size_t i = 0; i < 4; ++i)
    if (12 + i < size) expected |= uint32_t(bytes[12 + i]) << (8 * i);
  if (packed != (expected ^ besttime::kKey)) std::abort();
  return 0;
}
