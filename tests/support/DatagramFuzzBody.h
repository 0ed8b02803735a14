// One fuzz input against CDatagram's reads: the first byte says how many
// of the following bytes are operations, the rest is the buffer's content.
// Shared by the libFuzzer target and the replay test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CDatagram.h"

// Replays the chosen operations on one datagram and aborts on the first broken rule, which a
// fuzzer or a test sees as a crash. Empty input is ignored.
inline void FuzzDatagramReads(const uint8_t* data, size_t size) {
  if (size == 0) return;
  // Clamped to the bytes present: a first byte of 5 with 4 bytes in total gives 3 operations and
  // no content.
  size_t operations = data[0] < size - 1 ? data[0] : size - 1;
  const uint8_t* ops = data + 1;
  const uint8_t* content = ops + operations;
  size_t contentSize = size - 1 - operations;

  // The modulo makes the constructor argument smaller than the content from 4096 bytes up: 5000
  // bytes are written after passing 904.
  qor::CDatagram datagram(int32_t(contentSize % 4096));
  datagram.WriteBytes(int32_t(contentSize), content);
  for (size_t i = 0; i < operations; ++i) {
    int32_t before = datagram.GetReadPosition();
    bool failedBefore = !datagram.IsSuccessRead();
    switch (ops[i] % 8) {
      case 0: {
        uint8_t value = datagram.ReadByte();
        // Checked in one direction only, since 0xFF can also be a genuine byte. The wider reads
        // below follow the same pattern.
        if (before + 1 > datagram.GetSize() && value != 0xFF) std::abort();
        break;
      }
      case 1: {
        uint16_t value = datagram.ReadShort();
        if (before + 2 > datagram.GetSize() && value != 0xFFFF) std::abort();
        break;
      }
      case 2: {
        uint32_t value = datagram.ReadInt();
        if (before + 4 > datagram.GetSize() && value != 0xFFFFFFFFu) std::abort();
        break;
      }
      case 3: {
        float value = datagram.ReadFloat();
        if (before + 4 > datagram.GetSize() && value != -1.0f) std::abort();
        break;
      }
      case 4: {
        const char16_t* text = datagram.ReadWString();
        size_t units = 0;
        while (text[units] != 0) ++units;
        if (units > size_t(qor::CDatagram::kMaxStringUnits)) std::abort();
        break;
      }
      case 5:
        // Operation bytes here run from 5 to 253, so the requested position runs from -123 to 125
        // and can fall outside the data on either side.
        datagram.SetReadPosition(int32_t(ops[i]) - 128);
        if (!datagram.IsSuccessRead()) std::abort();
        // Setting the position clears the failure, so the sticky check below must not expect the
        // old one.
        failedBefore = false;
        break;
      case 6:
        datagram.WriteByte(ops[i]);
        break;
      default: {
        // After the assignment the checks below run on the copied state, so a copy that lost an
        // earlier read failure would abort there.
        qor::CDatagram copy(datagram);
        if (copy.GetSize() != datagram.GetSize() ||
            (copy.GetSize() > 0 && std::memcmp(copy.GetData(), datagram.GetData(), size_t(copy.GetSize())) != 0)) {
          std::abort();
        }
        datagram = copy;
        break;
      }
    }
    // The position stays inside the written bytes; the failure flag is sticky.
    if (datagram.GetReadPosition() < 0 || datagram.GetReadPosition() > datagram.GetSize()) std::abort();
    if (failedBefore && datagram.IsSuccessRead()) std::abort();
  }
}
