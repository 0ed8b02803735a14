/*
 * Wraps floats into unsigned 8-bit or 32-bit integers by reducing the truncated value modulo the
 * type's range before the cast.
 */
#include "ChannelMath.h"

#include <cmath>

namespace qor {

uint8_t TruncateToByte(float value) {
  double t = std::trunc(static_cast<double>(value));
  if (!std::isfinite(t)) return 0;
  double m = std::fmod(t, 256.0);
  // fmod keeps the dividend's sign: -1 becomes 255.
  if (m < 0) m += 256.0;
  return static_cast<uint8_t>(m);
}

uint32_t TruncateToWord(float value) {
  double t = std::trunc(static_cast<double>(value));
  if (!std::isfinite(t)) return 0;
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<uint32_t>(m);
}

}  // namespace qor
