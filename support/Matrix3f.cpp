/*
 * Builds, combines and inverts 3x3 transforms in a flat array of nine floats. The Create methods
 * overwrite the whole matrix, while the Pre and Post methods and the operators change it in place.
 * The translate methods rely on an affine bottom row of (0, 0, 1), which they neither check nor
 * update.
 */
#include "Matrix3f.h"

#include <cmath>
#include <cstring>

#include "RotationBlock.h"

namespace qor {

Matrix3f::Matrix3f() { CreateIdentity(); }

Matrix3f::Matrix3f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

Matrix3f::Matrix3f(const Quaternion4f& q) { CreateFromQuaternion(q); }
Matrix3f::Matrix3f(const Matrix3f& other) { std::memcpy(m, other.m, sizeof(m)); }
Matrix3f::~Matrix3f() {}

Matrix3f& Matrix3f::operator=(const Matrix3f& other) {
  std::memcpy(m, other.m, sizeof(m));
  return *this;
}

void Matrix3f::CreateIdentity() { *this = Matrix3f(1, 0, 0, 0, 1, 0, 0, 0, 1); }

void Matrix3f::CreateFromScale(const Vector3f& s) { *this = Matrix3f(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z); }

// With column vectors a positive angle turns the x axis towards negative y: at pi / 2, (1, 0) maps
// to (0, -1).
void Matrix3f::CreateFromRotate(float t) {
  float c = std::cos(t), s = std::sin(t);
  *this = Matrix3f(c, s, 0, -s, c, 0, 0, 0, 1);
}

void Matrix3f::CreateFromQuaternion(const Quaternion4f& q) {
  float r[9];
  RotationBlock(q, r);
  std::memcpy(m, r, sizeof(m));
}

void Matrix3f::ToQuaternion(Quaternion4f* out) const {
  QuaternionFromBlock(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], out);
}

// The offset goes through the linear part first, as it applies before the matrix: with an x scale
// of 2, moving by 3 adds 6 to m[2].
void Matrix3f::PreTranslate(const Vector2f& v) {
  m[2] += m[0] * v.x + m[1] * v.y;
  m[5] += m[3] * v.x + m[4] * v.y;
}

void Matrix3f::PostTranslate(const Vector2f& v) {
  m[2] += v.x;
  m[5] += v.y;
}

// Scales the columns that multiply x and y; the translation column stays as it is.
void Matrix3f::PreScale(const Vector2f& v) {
  for (int row = 0; row < 3; ++row) {
    m[3 * row + 0] *= v.x;
    m[3 * row + 1] *= v.y;
  }
}

// Scales whole rows, so the translation grows too, unlike in PreScale.
void Matrix3f::PostScale(const Vector2f& v) {
  for (int col = 0; col < 3; ++col) {
    m[col] *= v.x;
    m[3 + col] *= v.y;
  }
}

Matrix3f Matrix3f::Transpose() const { return Matrix3f(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]); }

Matrix3f Matrix3f::Inverse() const {
  float det = m[0] * m[4] * m[8] - m[0] * m[7] * m[5] + m[7] * m[3] * m[2] - m[8] * m[3] * m[1] + m[5] * m[1] * m[6] -
              m[2] * m[4] * m[6];
  // Avoids dividing by zero; only an exact 0 is caught, so a nearly singular matrix still gives
  // very large values.
  if (det == 0.0f) det = 1.0f;
  return Matrix3f(
      (m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
      (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
      (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det);
}

const Matrix3f& Matrix3f::operator*=(float f) {
  for (float& e : m) e *= f;
  return *this;
}

const Matrix3f& Matrix3f::operator*=(const Matrix3f& o) {
  // The product is built aside because each result needs elements of the old matrix, and o may be
  // this matrix.
  float r[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[3 * row + col] = m[3 * row] * o.m[col] + m[3 * row + 1] * o.m[3 + col] + m[3 * row + 2] * o.m[6 + col];
  std::memcpy(m, r, sizeof(m));
  return *this;
}

const Matrix3f& Matrix3f::operator+=(const Matrix3f& o) {
  for (int i = 0; i < 9; ++i) m[i] += o.m[i];
  return *this;
}

}  // namespace qor
