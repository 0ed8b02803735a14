/*
 * Builds, combines and inverts 4x4 transforms in a flat array of sixteen floats, and converts to
 * and from quaternions through the upper-left 3x3 block. Because vectors are columns, the
 * right-hand factor of a product acts first: the Pre methods add a step before the existing
 * transform, the Post methods one after it. The translate methods assume the affine bottom row (0,
 * 0, 0, 1), while scaling, products and the inverse work on the full matrix.
 */
#include "Matrix4f.h"

#include <cstring>

#include "RotationBlock.h"
#include "Vector3fMath.h"

namespace qor {

Matrix4f::Matrix4f() { CreateIdentity(); }

Matrix4f::Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
                   float m10, float m11, float m12, float m13, float m14, float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

Matrix4f::Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
    : m{m0, m1, m2, 0, m3, m4, m5, 0, m6, m7, m8, 0, 0, 0, 0, 1} {}

// Takes the 3x3 block as a linear part, so a 2D translation in o.m[2] and o.m[5] lands in the z
// column, not in m[3] and m[7].
Matrix4f::Matrix4f(const Matrix3f& o)
    : Matrix4f(o.m[0], o.m[1], o.m[2], o.m[3], o.m[4], o.m[5], o.m[6], o.m[7], o.m[8]) {}

Matrix4f::Matrix4f(const Quaternion4f& q) { CreateFromQuaternion(q); }
Matrix4f::Matrix4f(const Matrix4f& other) { std::memcpy(m, other.m, sizeof(m)); }
Matrix4f::~Matrix4f() {}

Matrix4f& Matrix4f::operator=(const Matrix4f& other) {
  std::memcpy(m, other.m, sizeof(m));
  return *this;
}

void Matrix4f::CreateIdentity() { *this = Matrix4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

void Matrix4f::CreateFromScale(const Vector3f& s) {
  *this = Matrix4f(s.x, 0, 0, 0, 0, s.y, 0, 0, 0, 0, s.z, 0, 0, 0, 0, 1);
}

void Matrix4f::CreateFromQuaternion(const Quaternion4f& q) {
  float r[9];
  RotationBlock(q, r);
  *this = Matrix4f(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
}

void Matrix4f::CreateFromScreenRect(const Vector4f& rect) {
  // The edges are inclusive, hence the + 1: left 10 and right 109 make a width of 100. With top 20
  // and bottom 69 the height is 50 and the centre (60, 45), so the corner (-0.5, 0.5) maps to (10,
  // 20). The negative height flips y, since screen y grows downwards.
  float width = rect.z - rect.x + 1.0f;
  float height = rect.w - rect.y + 1.0f;
  *this = Matrix4f(width, 0, 0, rect.x + width / 2.0f, 0, -height, 0, rect.y + height / 2.0f, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Uses the rectangle for its size only; the place comes from position, where the centre of the
// square ends up when offset is zero. The offset is given in the unrotated frame and turned by the
// same quaternion, so it follows the rectangle round.
void Matrix4f::CreateFromScreenRect(const Vector4f& rect, const Vector3f& position, const Vector3f& offset,
                                    const Quaternion4f& q) {
  float width = rect.z - rect.x + 1.0f;
  float height = rect.w - rect.y + 1.0f;
  CreateFromQuaternion(q);
  // Scaling must come before the rotation in effect, hence PreScale: the square is stretched along
  // its own axes and then turned. PostScale would stretch the turned square along the fixed axes
  // and skew it.
  PreScale(Vector3f(width, -height, 1.0f));
  Vector3f move = position + RotateByQuaternion(offset, q);
  // CreateFromQuaternion leaves the translation at zero and PreScale does not touch that column,
  // so these additions set it.
  m[3] += move.x;
  m[7] += move.y;
  m[11] += move.z;
}

// Skips m[3], m[7] and m[11], so the translation has no influence on the result.
void Matrix4f::ToQuaternion(Quaternion4f* out) const {
  QuaternionFromBlock(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10], out);
}

// Moves by v in the matrix's own frame: each row adds its linear part times v. With an x scale of
// 2, a move of 3 along x adds 6 to m[3], where PostTranslate would add 3.
void Matrix4f::PreTranslate(const Vector3f& v) {
  for (int row = 0; row < 3; ++row) m[4 * row + 3] += m[4 * row] * v.x + m[4 * row + 1] * v.y + m[4 * row + 2] * v.z;
}

void Matrix4f::PostTranslate(const Vector3f& v) {
  m[3] += v.x;
  m[7] += v.y;
  m[11] += v.z;
}

// Multiplies the first three columns by x, y and z; column 3 is left out, so the translation is
// kept.
void Matrix4f::PreScale(const Vector3f& v) {
  for (int row = 0; row < 4; ++row) {
    m[4 * row + 0] *= v.x;
    m[4 * row + 1] *= v.y;
    m[4 * row + 2] *= v.z;
  }
}

// Multiplies the first three rows, translation included: with v.x of 2, an m[3] of 5 becomes 10.
void Matrix4f::PostScale(const Vector3f& v) {
  for (int col = 0; col < 4; ++col) {
    m[col] *= v.x;
    m[4 + col] *= v.y;
    m[8 + col] *= v.z;
  }
}

Matrix4f Matrix4f::Transpose() const {
  return Matrix4f(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15]);
}

Matrix4f Matrix4f::Inverse() const {
  // Cofactor expansion; a[] is the adjugate in the same row-major layout.
  float a[16];
  // Each a[] entry is the signed 3x3 minor of the transposed position: a[4] is the cofactor of
  // m[1]. The signs alternate like a chessboard, so a change to one term must keep both the swap
  // and the sign.
  a[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
         m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  a[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
         m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  a[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] -
         m[12] * m[7] * m[9];
  a[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
          m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  a[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
         m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  a[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
         m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  a[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
         m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  a[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
          m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  a[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
         m[13] * m[3] * m[6];
  a[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] +
         m[12] * m[3] * m[6];
  a[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] -
          m[12] * m[3] * m[5];
  a[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] +
          m[12] * m[2] * m[5];
  a[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
         m[9] * m[3] * m[6];
  a[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
         m[8] * m[3] * m[6];
  a[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
          m[8] * m[3] * m[5];
  a[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
          m[8] * m[2] * m[5];

  // Expands along the first row, reusing the cofactors that stand in the adjugate's first column.
  // For a scale of 2 on x, y and z, a[0] is 4 and det is 8, so result.m[0] is 0.5.
  float det = m[0] * a[0] + m[1] * a[4] + m[2] * a[8] + m[3] * a[12];
  float inverse = 1.0f / det;
  Matrix4f result;
  for (int i = 0; i < 16; ++i) result.m[i] = a[i] * inverse;
  return result;
}

Vector3f Matrix4f::GetTranslation() const { return Vector3f(m[3], m[7], m[11]); }

// Drops the translation and the bottom row only; a scale held in the 3x3 block stays in the
// result.
Matrix4f Matrix4f::GetRotation() const { return Matrix4f(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]); }

// Scales m[15] as well, so an affine matrix times 2 ends with the row (0, 0, 0, 2).
const Matrix4f& Matrix4f::operator*=(float f) {
  for (float& e : m) e *= f;
  return *this;
}

const Matrix4f& Matrix4f::operator*=(const Matrix4f& o) {
  // Collects the product separately, since the old elements are needed until the last sum and o
  // may be this matrix.
  float r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r[4 * row + col] = m[4 * row] * o.m[col] + m[4 * row + 1] * o.m[4 + col] + m[4 * row + 2] * o.m[8 + col] +
                         m[4 * row + 3] * o.m[12 + col];
  std::memcpy(m, r, sizeof(m));
  return *this;
}

const Matrix4f& Matrix4f::operator+=(const Matrix4f& o) {
  for (int i = 0; i < 16; ++i) m[i] += o.m[i];
  return *this;
}

// Works element by element, so the difference of two affine matrices has a bottom row of zeros.
const Matrix4f& Matrix4f::operator-=(const Matrix4f& o) {
  for (int i = 0; i < 16; ++i) m[i] -= o.m[i];
  return *this;
}

}  // namespace qor
