// 4x4 float matrix for 3D transforms: row-major (m[4 * row + col]),
// transforms column vectors, translation in m[3], m[7] and m[11].
#pragma once
#include "Matrix3f.h"
#include "QorApi.h"
#include "Quaternion4f.h"
#include "Vector3f.h"
#include "Vector4f.h"

namespace qor {

class QOR_API Matrix4f {
 public:
  float m[16];

  Matrix4f();
  Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
           float m10, float m11, float m12, float m13, float m14, float m15);
  // The nine values fill the upper-left 3x3; no translation, bottom row (0, 0, 0, 1).
  Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);
  explicit Matrix4f(const Matrix3f& other);
  explicit Matrix4f(const Quaternion4f& q);
  Matrix4f(const Matrix4f& other);
  ~Matrix4f();
  Matrix4f& operator=(const Matrix4f& other);

  void CreateIdentity();
  void CreateFromScale(const Vector3f& scale);
  void CreateFromQuaternion(const Quaternion4f& q);
  // Maps the unit square centred on the origin onto a screen rectangle
  // (left, top, right, bottom; inclusive edges), +0.5 in y on the top edge.
  void CreateFromScreenRect(const Vector4f& rect);
  void CreateFromScreenRect(const Vector4f& rect, const Vector3f& position, const Vector3f& offset,
                            const Quaternion4f& q);
  void ToQuaternion(Quaternion4f* out) const;

  void PreTranslate(const Vector3f& v);
  void PostTranslate(const Vector3f& v);
  void PreScale(const Vector3f& v);
  void PostScale(const Vector3f& v);

  Matrix4f Transpose() const;
  // No singularity check: a singular matrix yields infinities and NaNs.
  Matrix4f Inverse() const;
  Vector3f GetTranslation() const;
  Matrix4f GetRotation() const;

  const Matrix4f& operator*=(float f);
  // this = this * other.
  const Matrix4f& operator*=(const Matrix4f& other);
  const Matrix4f& operator+=(const Matrix4f& other);
  const Matrix4f& operator-=(const Matrix4f& other);
};

}  // namespace qor
