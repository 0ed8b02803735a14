/*
 * Converts between a quaternion and nine row-major matrix values, in both directions.
 */
#include "RotationBlock.h"

#include <cmath>

namespace qor {

void RotationBlock(const Quaternion4f& q, float out[9]) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  out[0] = 1.0f - 2.0f * (y * y + z * z);
  out[1] = 2.0f * (x * y - z * w);
  out[2] = 2.0f * (x * z + y * w);
  out[3] = 2.0f * (x * y + z * w);
  out[4] = 1.0f - 2.0f * (x * x + z * z);
  out[5] = 2.0f * (y * z - x * w);
  out[6] = 2.0f * (x * z - y * w);
  out[7] = 2.0f * (y * z + x * w);
  out[8] = 1.0f - 2.0f * (x * x + y * y);
}

void QuaternionFromBlock(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21,
                         float r22, Quaternion4f* out) {
  // For a rotation this sum is 4w²: the identity gives 4, hence w = 1 and d = 4.
  float trace = r00 + r11 + r22 + 1.0f;
  // Rounding can leave the sum slightly negative, so it is clamped before the root.
  float w = std::sqrt(trace > 0.0f ? trace : 0.0f) * 0.5f;
  float d = 4.0f * w;
  out->x = (r21 - r12) / d;
  out->y = (r02 - r20) / d;
  out->z = (r10 - r01) / d;
  out->w = w;
}

}  // namespace qor
