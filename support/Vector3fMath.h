// Value arithmetic on Vector3f used inside the library (the matrix and box
// code); not part of the exported interface.
#pragma once
#include "Quaternion4f.h"
#include "Vector3f.h"

namespace qor {

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& a, float f) { return Vector3f(a.x * f, a.y * f, a.z * f); }
inline Vector3f operator/(const Vector3f& a, float f) { return Vector3f(a.x / f, a.y / f, a.z / f); }

inline Vector3f Normalized(const Vector3f& v) {
  Vector3f copy(v);
  copy.Normalize();
  return copy;
}

// q v q* for a unit quaternion q.
Vector3f RotateByQuaternion(const Vector3f& v, const Quaternion4f& q);

}  // namespace qor
