// libFuzzer entry over the WAV chunk walk: any input must end in a clean
// result, and an accepted layout must lie inside the input.
#include "WaveParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  wave::MemorySource source(bytes, size);
  wave::Layout layout;
  if (wave::Parse(source, layout) != WR_OK) return 0;
  if (layout.dataSize == 0 || layout.dataOffset + layout.dataSize > size) std::abort();
  if (layout.dataSize % layout.format.blockAlign != 0) std::abort();
  // Touch every accepted byte so the sanitizer sees any out-of-range read.
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; i < layout.dataSize; ++i) sum += bytes[layout.dataOffset + i];
  (void)sum;
  (void)wave::BufferFormatName(layout.format);
  return 0;
}
