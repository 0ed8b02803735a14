// libFuzzer entry over CDatagram's reads (built only with Clang).
#include "DatagramFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDatagramReads(data, size);
  return 0;
}
