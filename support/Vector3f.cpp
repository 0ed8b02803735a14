/*
 * Implements a three-float vector with component-wise arithmetic, Euclidean length and rotation in
 * the three coordinate planes. The plane rotations convert degrees to radians and share
 * RotatePair, which changes two components and leaves the third alone. Normalize, the setters and
 * the compound operators work in place, while unary minus returns a new vector.
 */
#include "Vector3f.h"

#include <cmath>

#include "MathConstants.h"

namespace qor {

namespace {

// Turns (p, q) about (cp, cq) by an angle in radians.
void RotatePair(float& p, float& q, float cp, float cq, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  // The parameters refer to the vector's own components, so both offsets are taken before p is
  // overwritten. A positive angle turns the p axis towards the q axis.
  float dp = p - cp, dq = q - cq;
  p = c * dp - s * dq + cp;
  q = s * dp + c * dq + cq;
}

}  // namespace

Vector3f::Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
Vector3f::Vector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
Vector3f::Vector3f(const Vector3f& other) : x(other.x), y(other.y), z(other.z) {}
// Places the 2D point in the z = 0 plane.
Vector3f::Vector3f(const Vector2f& v) : x(v.x), y(v.y), z(0.0f) {}
Vector3f::Vector3f(const float* const& values) : x(values[0]), y(values[1]), z(values[2]) {}
Vector3f::~Vector3f() {}

Vector3f& Vector3f::operator=(const Vector3f& other) {
  x = other.x;
  y = other.y;
  z = other.z;
  return *this;
}

Vector3f& Vector3f::operator=(const float* const& values) {
  x = values[0];
  y = values[1];
  z = values[2];
  return *this;
}

void Vector3f::Reset() { x = y = z = 0.0f; }
void Vector3f::Set(float x_, float y_, float z_) {
  x = x_;
  y = y_;
  z = z_;
}
void Vector3f::Set(const Vector3f& other) { *this = other; }

float Vector3f::GetMin() const {
  float m = x < y ? x : y;
  return m < z ? m : z;
}

float Vector3f::GetMax() const {
  float m = x > y ? x : y;
  return m > z ? m : z;
}

float Vector3f::GetLengthSQ() const { return x * x + y * y + z * z; }
float Vector3f::GetLength() const { return std::sqrt(GetLengthSQ()); }

// Divides by the length through one reciprocal: (0, 3, 4) becomes (0, 0.6, 0.8). A zero vector
// stays zero, and Normalized and the quaternion builders pass that on.
Vector3f& Vector3f::Normalize() {
  float length = GetLength();
  if (length != 0.0f) {
    float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
  }
  return *this;
}

// The region is the overlap of two open balls centred on a and b, each with the distance between
// them as radius. It is wider than the segment: for a = (0, 0, 0) and b = (2, 0, 0), the point (1,
// 1, 1) has squared distances 3 and 3 against a span of 4.
bool Vector3f::IsBetweenPoints(const Vector3f& a, const Vector3f& b) const {
  Vector3f ab(b.x - a.x, b.y - a.y, b.z - a.z);
  Vector3f pa(x - a.x, y - a.y, z - a.z);
  Vector3f pb(x - b.x, y - b.y, z - b.z);
  float span = ab.GetLengthSQ();
  return pa.GetLengthSQ() < span && pb.GetLengthSQ() < span;
}

void Vector3f::RotateXY(float degrees, const Vector3f& centre) {
  RotatePair(x, y, centre.x, centre.y, degrees * kDegreesToRadians);
}

// Turns X towards Z: (1, 0, 0) by 90 degrees gives about (0, 0, 1). A positive yaw in Quaternion4f
// turns the opposite way, taking X to -Z.
void Vector3f::RotateXZ(float degrees, const Vector3f& centre) {
  RotatePair(x, z, centre.x, centre.z, degrees * kDegreesToRadians);
}

// Turns Y towards Z, the same sense as a positive quaternion rotation about +X.
void Vector3f::RotateYZ(float degrees, const Vector3f& centre) {
  RotatePair(y, z, centre.y, centre.z, degrees * kDegreesToRadians);
}

Vector3f Vector3f::operator-() const { return Vector3f(-x, -y, -z); }
const Vector3f& Vector3f::operator+=(const Vector3f& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
const Vector3f& Vector3f::operator-=(const Vector3f& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}
const Vector3f& Vector3f::operator*=(const Vector3f& v) {
  x *= v.x;
  y *= v.y;
  z *= v.z;
  return *this;
}
const Vector3f& Vector3f::operator+=(float f) {
  x += f;
  y += f;
  z += f;
  return *this;
}
const Vector3f& Vector3f::operator-=(float f) {
  x -= f;
  y -= f;
  z -= f;
  return *this;
}
// The factor is passed by value, so scaling a vector by one of its own components uses the old
// value throughout.
const Vector3f& Vector3f::operator*=(float f) {
  x *= f;
  y *= f;
  z *= f;
  return *this;
}
const Vector3f& Vector3f::operator/=(float f) {
  x /= f;
  y /= f;
  z /= f;
  return *this;
}

// Exact float comparison: values differing by rounding are unequal, and a NaN component makes a
// vector unequal to itself.
bool Vector3f::operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
bool Vector3f::operator!=(const Vector3f& v) const { return !(*this == v); }
// A partial order, so a false <= does not imply >=.
bool Vector3f::operator<=(const Vector3f& v) const { return x <= v.x && y <= v.y && z <= v.z; }
bool Vector3f::operator>=(const Vector3f& v) const { return x >= v.x && y >= v.y && z >= v.z; }

}  // namespace qor
