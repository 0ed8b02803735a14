/*
 * Starts a key at all zeros and copies it whole; each setter overwrites its own floats and leaves
 * the rest of the key unchanged.
 */
#include "TCB3f.h"

#include <cstring>

namespace qor {

TCB3f::TCB3f() : values{} {}
TCB3f::TCB3f(const TCB3f& other) { std::memcpy(values, other.values, sizeof(values)); }

TCB3f& TCB3f::operator=(const TCB3f& other) {
  std::memcpy(values, other.values, sizeof(values));
  return *this;
}

void TCB3f::SetTime(float time) { values[kTimeIndex] = time; }

void TCB3f::SetPoint(const Vector3f& point) {
  values[kPointIndex] = point.x;
  values[kPointIndex + 1] = point.y;
  values[kPointIndex + 2] = point.z;
}

}  // namespace qor
