/*
 * Builds rotations from an axis and angle, from three angles or from a direction, and combines
 * them with the Hamilton product in operator*=. Rotate, the look-at builder and the vector
 * rotation all go through that product, in which the right-hand factor acts on a vector first.
 * Products are not renormalised here, so the getters for axes and angle rely on the caller keeping
 * unit length.
 */
#include "Quaternion4f.h"

#include <cmath>

#include "Vector3fMath.h"

namespace qor {

// The extern declaration in the header gives this const external linkage; alone it would be local
// to this file.
const float lengthEpsilon = 0.001f;

Quaternion4f::Quaternion4f() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
Quaternion4f::Quaternion4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
Quaternion4f::Quaternion4f(const Quaternion4f& o) : x(o.x), y(o.y), z(o.z), w(o.w) {}
Quaternion4f::Quaternion4f(const float* const& v) : x(v[1]), y(v[2]), z(v[3]), w(v[0]) {}
Quaternion4f::Quaternion4f(const Vector3f& axis, float angle) { CreateFromAxisAngle(axis, angle); }

Quaternion4f::Quaternion4f(float yaw, float pitch, float roll) {
  float a = yaw * 0.5f, b = pitch * 0.5f, c = roll * 0.5f;
  float ca = std::cos(a), sa = std::sin(a);
  float cb = std::cos(b), sb = std::sin(b);
  float cc = std::cos(c), sc = std::sin(c);
  x = ca * sb * cc + sa * cb * sc;
  y = sa * cb * cc - ca * sb * sc;
  z = ca * cb * sc - sa * sb * cc;
  w = ca * cb * cc + sa * sb * sc;
}

Quaternion4f::~Quaternion4f() {}

Quaternion4f& Quaternion4f::operator=(const Quaternion4f& o) {
  x = o.x;
  y = o.y;
  z = o.z;
  w = o.w;
  return *this;
}

Quaternion4f& Quaternion4f::operator=(const float* const& v) {
  w = v[0];
  x = v[1];
  y = v[2];
  z = v[3];
  return *this;
}

void Quaternion4f::Reset() {
  x = y = z = 0.0f;
  w = 1.0f;
}

// Right, Up and Forward are the rotated X, Y and Z axes, the columns of the matrix that
// RotationBlock writes.
Vector3f Quaternion4f::Right() const {
  return Vector3f(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y));
}

Vector3f Quaternion4f::Up() const {
  return Vector3f(2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x));
}

Vector3f Quaternion4f::Forward() const {
  return Vector3f(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y));
}

void Quaternion4f::CreateFromAxisAngle(const Vector3f& axis, float angle) {
  Vector3f unit = Normalized(axis);
  float s = std::sin(angle * 0.5f);
  x = unit.x * s;
  y = unit.y * s;
  z = unit.z * s;
  w = std::cos(angle * 0.5f);
}

void Quaternion4f::CreateFromLookAtPoint(const Vector3f& direction) {
  Vector3f v = Normalized(direction);

  float cy = 1.0f, sy = 0.0f;
  float c = std::sqrt(v.x * v.x + v.z * v.z);
  // A near-vertical direction has no usable heading, so yaw stays at identity and the division by
  // c is skipped.
  if (c > lengthEpsilon) {
    float f = v.z / c;
    // Half-angle formulas get both values from the cosine f. Direction (1, 0, 0) has f = 0, so cy
    // = sy = 0.707, a yaw of 90 degrees.
    cy = std::sqrt((1.0f + f) * 0.5f);
    sy = std::sqrt((1.0f - f) * 0.5f);
    // The root loses the sign of the turn; v.x restores it.
    if (v.x < 0.0f) sy = -sy;
  }

  float cp = 1.0f, sp = 0.0f;
  float g = std::sqrt(v.y * v.y + c * c);
  if (g > lengthEpsilon) {
    float k = c / g;
    cp = std::sqrt((1.0f + k) * 0.5f);
    sp = std::sqrt((1.0f - k) * 0.5f);
    // A positive turn about X tips +Z downwards, so looking up needs a negative sine.
    if (v.y > 0.0f) sp = -sp;
  }

  *this = Quaternion4f(0.0f, sy, 0.0f, cy);
  *this *= Quaternion4f(sp, 0.0f, 0.0f, cp);
}

void Quaternion4f::Rotate(const Vector3f& axis, float angle) { *this *= Quaternion4f(axis, angle); }

const Quaternion4f& Quaternion4f::operator*=(const Quaternion4f& q) {
  // All four results are computed before any is stored, since each reads every old component and q
  // may be this object.
  float nx = w * q.x + x * q.w + y * q.z - z * q.y;
  float ny = w * q.y - x * q.z + y * q.w + z * q.x;
  float nz = w * q.z + x * q.y - y * q.x + z * q.w;
  float nw = w * q.w - x * q.x - y * q.y - z * q.z;
  x = nx;
  y = ny;
  z = nz;
  w = nw;
  return *this;
}

const Quaternion4f& Quaternion4f::operator/=(float f) {
  x /= f;
  y /= f;
  z /= f;
  w /= f;
  return *this;
}

// The conjugate, which equals the inverse only at unit length.
Quaternion4f Quaternion4f::operator~() const { return Quaternion4f(-x, -y, -z, w); }

float Quaternion4f::Norm() const { return std::sqrt(x * x + y * y + z * z + w * w); }

Vector3f Quaternion4f::GetRotateAxis() const {
  float s = std::sqrt(1.0f - w * w);
  // Near no rotation the divisor vanishes, so the tiny vector part is returned unscaled.
  if (s < lengthEpsilon) return Vector3f(x, y, z);
  return Vector3f(x / s, y / s, z / s);
}

float Quaternion4f::GetRotateAngle() const { return 2.0f * std::acos(w); }

Vector3f RotateByQuaternion(const Vector3f& v, const Quaternion4f& q) {
  Quaternion4f result(q);
  result *= Quaternion4f(v.x, v.y, v.z, 0.0f);
  // Multiplying by the conjugate, not a true inverse, means a q of length 2 would scale the vector
  // by 4.
  result *= ~q;
  return Vector3f(result.x, result.y, result.z);
}

}  // namespace qor
