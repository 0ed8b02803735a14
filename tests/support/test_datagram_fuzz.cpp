// Replays the byte-buffer fuzz body over seeded random inputs, so every
// build (and the AddressSanitizer build) runs it without libFuzzer.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DatagramFuzzBody.h"

TEST(DatagramFuzzReplay, RandomInputsKeepTheBufferSound) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> input(random() % 300);
    for (uint8_t& byte : input) byte = uint8_t(random());
    // Strings without terminators and long runs of operations are common.
    if (round % 3 == 0 && !input.empty()) input[0] = uint8_t(input.size() / 2);
    FuzzDatagramReads(input.data(), input.size());
  }
}

TEST(DatagramFuzzReplay, EdgeInputs) {
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {0}, {1, 4}, {2, 4, 4, 0x41}, {3, 2, 5, 2, 1, 2, 3}, {4, 7, 4, 0, 4, 0x41, 0x00, 0x00, 0x00},
  };
  for (const auto& input : inputs) FuzzDatagramReads(input.data(), input.size());
}
