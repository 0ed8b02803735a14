// Float-to-integer steps shared by the colour classes (internal).
#pragma once
#include <cstdint>

namespace qor {

// Truncates towards zero and keeps the low 8 bits, as an int cast and a byte
// store would, without the undefined behaviour for huge values (NaN gives 0).
uint8_t TruncateToByte(float value);

// Truncates towards zero to a 32-bit integer pattern (wrapping; NaN gives 0).
uint32_t TruncateToWord(float value);

}  // namespace qor
