// libFuzzer entry over CDatagram's reads, built with clang whatever the
// project's compiler is.
#include "../DatagramFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDatagramReads(data, size);
  return 0;
}
