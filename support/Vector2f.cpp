/*
 * Implements a two-float vector whose arithmetic works component by component. Operations that
 * change the vector do so in place, and the compound operators return a const reference, so a
 * result can be read in the same expression but not changed through it. Lengths are Euclidean, and
 * no comparison uses a tolerance.
 */
#include "Vector2f.h"

#include <cmath>

#include "MathConstants.h"

namespace qor {

Vector2f::Vector2f() : x(0.0f), y(0.0f) {}
Vector2f::Vector2f(float x_, float y_) : x(x_), y(y_) {}
Vector2f::Vector2f(const Vector2f& other) : x(other.x), y(other.y) {}
Vector2f::~Vector2f() {}

Vector2f& Vector2f::operator=(const Vector2f& other) {
  x = other.x;
  y = other.y;
  return *this;
}

void Vector2f::Reset() { x = y = 0.0f; }
void Vector2f::Set(float x_, float y_) {
  x = x_;
  y = y_;
}
void Vector2f::Set(const Vector2f& other) {
  x = other.x;
  y = other.y;
}

float Vector2f::GetMin() const { return x < y ? x : y; }
float Vector2f::GetMax() const { return x > y ? x : y; }
float Vector2f::GetLengthSQ() const { return x * x + y * y; }
float Vector2f::GetLength() const { return std::sqrt(GetLengthSQ()); }

// Scales to length 1: (3, 4) has length 5 and becomes (0.6, 0.8). A zero vector is left as it is,
// which avoids dividing by zero.
Vector2f& Vector2f::Normalize() {
  float length = GetLength();
  if (length != 0.0f) {
    float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
  }
  return *this;
}

bool Vector2f::IsBetweenPoints(const Vector2f& a, const Vector2f& b) const {
  float dx = b.x - a.x, dy = b.y - a.y;
  float span = dx * dx + dy * dy;
  float ax = x - a.x, ay = y - a.y;
  float bx = x - b.x, by = y - b.y;
  // Squared distances avoid the roots. With a = (0, 0) and b = (2, 0) the span is 4: (1, 1) passes
  // with 2 and 2. The ends themselves fail, as does every point when a equals b.
  return ax * ax + ay * ay < span && bx * bx + by * by < span;
}

void Vector2f::RotateXY(float degrees, const Vector2f& centre) {
  float t = degrees * kDegreesToRadians;
  float c = std::cos(t), s = std::sin(t);
  // Both offsets are saved first because x is overwritten before y is computed. Turning (1, 0) by
  // 90 degrees about the origin gives about (0, 1).
  float p = x - centre.x, q = y - centre.y;
  x = c * p - s * q + centre.x;
  y = s * p + c * q + centre.y;
}

Vector2f Vector2f::operator-() const { return Vector2f(-x, -y); }
const Vector2f& Vector2f::operator+=(const Vector2f& v) {
  x += v.x;
  y += v.y;
  return *this;
}
const Vector2f& Vector2f::operator-=(const Vector2f& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}
// A product per component, not a dot product: (2, 3) times (4, 5) is (8, 15).
const Vector2f& Vector2f::operator*=(const Vector2f& v) {
  x *= v.x;
  y *= v.y;
  return *this;
}
const Vector2f& Vector2f::operator+=(float f) {
  x += f;
  y += f;
  return *this;
}
const Vector2f& Vector2f::operator-=(float f) {
  x -= f;
  y -= f;
  return *this;
}
const Vector2f& Vector2f::operator*=(float f) {
  x *= f;
  y *= f;
  return *this;
}
const Vector2f& Vector2f::operator/=(float f) {
  x /= f;
  y /= f;
  return *this;
}

bool Vector2f::operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
bool Vector2f::operator!=(const Vector2f& v) const { return !(*this == v); }
// Both components must satisfy the test, so (1, 2) and (2, 1) are neither <= nor >= each other.
bool Vector2f::operator<=(const Vector2f& v) const { return x <= v.x && y <= v.y; }
bool Vector2f::operator>=(const Vector2f& v) const { return x >= v.x && y >= v.y; }

}  // namespace qor
