// 3x3 float matrix for 2D affine transforms: row-major (m[3 * row + col]),
// transforms column vectors, translation in m[2] and m[5].
#pragma once
#include "QorApi.h"
#include "Quaternion4f.h"
#include "Vector2f.h"
#include "Vector3f.h"

namespace qor {

class QOR_API Matrix3f {
 public:
  float m[9];

  Matrix3f();
  Matrix3f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);
  explicit Matrix3f(const Quaternion4f& q);
  Matrix3f(const Matrix3f& other);
  ~Matrix3f();
  Matrix3f& operator=(const Matrix3f& other);

  void CreateIdentity();
  void CreateFromScale(const Vector3f& scale);
  // Rows (cos t, sin t, 0), (-sin t, cos t, 0), (0, 0, 1).
  void CreateFromRotate(float radians);
  void CreateFromQuaternion(const Quaternion4f& q);
  void ToQuaternion(Quaternion4f* out) const;

  // Pre: M * T(v) or M * S(v); Post: T(v) * M or S(v) * M.
  void PreTranslate(const Vector2f& v);
  void PostTranslate(const Vector2f& v);
  void PreScale(const Vector2f& v);
  void PostScale(const Vector2f& v);

  Matrix3f Transpose() const;
  // A singular matrix yields its adjugate unscaled.
  Matrix3f Inverse() const;

  const Matrix3f& operator*=(float f);
  // this = this * other.
  const Matrix3f& operator*=(const Matrix3f& other);
  const Matrix3f& operator+=(const Matrix3f& other);
};

}  // namespace qor
