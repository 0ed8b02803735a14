// The 3x3 rotation block shared by both matrix sizes (internal).
#pragma once
#include "Quaternion4f.h"

namespace qor {

// Row-major matrix of v' = q v q* for column vectors.
void RotationBlock(const Quaternion4f& q, float out[9]);

// Only the w > 0 branch: a half-turn gives non-finite x, y, z.
void QuaternionFromBlock(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21,
                         float r22, Quaternion4f* out);

}  // namespace qor
