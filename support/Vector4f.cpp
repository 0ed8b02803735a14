/*
 * Implements four floats used mainly as a rectangle, with (x, y) as the left-top corner and (z, w)
 * as the right-bottom one. Sizes, length and intersection tests follow that reading, while
 * arithmetic and comparisons treat the four values alike. Nothing here reorders the corners, so
 * the tests count on x <= z and y <= w.
 */
#include "Vector4f.h"

#include <cmath>

namespace qor {

Vector4f::Vector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
Vector4f::Vector4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
Vector4f::Vector4f(const Vector4f& other) : x(other.x), y(other.y), z(other.z), w(other.w) {}
// The missing component becomes 0, not 1.
Vector4f::Vector4f(const Vector3f& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
Vector4f::Vector4f(const Vector2f& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
Vector4f::~Vector4f() {}

Vector4f& Vector4f::operator=(const Vector4f& other) {
  x = other.x;
  y = other.y;
  z = other.z;
  w = other.w;
  return *this;
}

void Vector4f::Reset() { x = y = z = w = 0.0f; }
void Vector4f::Set(float x_, float y_, float z_, float w_) {
  x = x_;
  y = y_;
  z = z_;
  w = w_;
}
void Vector4f::Set(const Vector4f& other) { *this = other; }

float Vector4f::GetMax() const {
  float m = x > y ? x : y;
  m = m > z ? m : z;
  return m > w ? m : w;
}

// The squared diagonal from corner to corner, not the sum of four squares: (1, 1, 4, 5) gives 9 +
// 16 = 25.
float Vector4f::GetLengthSQ() const {
  float dx = z - x, dy = w - y;
  return dx * dx + dy * dy;
}

float Vector4f::GetLength() const { return std::sqrt(GetLengthSQ()); }

// Scales all four values so that the diagonal becomes 1: (1, 1, 4, 5) turns into (0.2, 0.2, 0.8,
// 1). A rectangle whose corners coincide is left unchanged.
Vector4f& Vector4f::Normalize() {
  float length = GetLength();
  if (length != 0.0f) {
    float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    w *= inverse;
  }
  return *this;
}

// Counts both edges, as for whole pixels: x = 0 and z = 9 give 10, where GetOffsetWidth gives 9.
float Vector4f::GetWidth() const { return z - x + 1.0f; }
float Vector4f::GetHeight() const { return w - y + 1.0f; }
float Vector4f::GetOffsetWidth() const { return z - x; }
float Vector4f::GetOffsetHeight() const { return w - y; }
Vector2f Vector4f::GetLeftTop() const { return Vector2f(x, y); }
Vector2f Vector4f::GetRightBottom() const { return Vector2f(z, w); }

// Points on the edges count as inside.
bool Vector4f::IsIntersect(const Vector2f& p) const { return x <= p.x && p.x <= z && y <= p.y && p.y <= w; }

// Two rectangles overlap unless one lies wholly to one side of the other. Touching is enough: (0,
// 0, 2, 2) and (2, 2, 4, 4) intersect.
bool Vector4f::IsIntersect(const Vector4f& r) const { return r.z >= x && r.w >= y && r.x <= z && r.y <= w; }

// Negation reverses the corner order: (1, 2, 3, 4) becomes (-1, -2, -3, -4), whose left is greater
// than its right.
Vector4f Vector4f::operator-() const { return Vector4f(-x, -y, -z, -w); }
const Vector4f& Vector4f::operator+=(const Vector4f& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  w += v.w;
  return *this;
}
const Vector4f& Vector4f::operator-=(const Vector4f& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  w -= v.w;
  return *this;
}
const Vector4f& Vector4f::operator*=(const Vector4f& v) {
  x *= v.x;
  y *= v.y;
  z *= v.z;
  w *= v.w;
  return *this;
}
// Moves both corners equally, so the size is kept up to rounding.
const Vector4f& Vector4f::operator+=(float f) {
  x += f;
  y += f;
  z += f;
  w += f;
  return *this;
}
const Vector4f& Vector4f::operator-=(float f) {
  x -= f;
  y -= f;
  z -= f;
  w -= f;
  return *this;
}
// Scales about the origin, so position changes along with size.
const Vector4f& Vector4f::operator*=(float f) {
  x *= f;
  y *= f;
  z *= f;
  w *= f;
  return *this;
}
const Vector4f& Vector4f::operator/=(float f) {
  x /= f;
  y /= f;
  z /= f;
  w /= f;
  return *this;
}

bool Vector4f::operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
bool Vector4f::operator!=(const Vector4f& v) const { return !(*this == v); }
// Compares the values one by one; this is not a containment test.
bool Vector4f::operator<=(const Vector4f& v) const { return x <= v.x && y <= v.y && z <= v.z && w <= v.w; }
bool Vector4f::operator>=(const Vector4f& v) const { return x >= v.x && y >= v.y && z >= v.z && w >= v.w; }

}  // namespace qor
