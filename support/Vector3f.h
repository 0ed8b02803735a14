// Three-component float vector; rotations take degrees.
#pragma once
#include "QorApi.h"
#include "Vector2f.h"

namespace qor {

class QOR_API Vector3f {
 public:
  float x, y, z;

  Vector3f();
  Vector3f(float x, float y, float z);
  Vector3f(const Vector3f& other);
  // Explicit, so a 2D vector does not turn into a 3D one unnoticed.
  explicit Vector3f(const Vector2f& v);
  // Reads three floats.
  Vector3f(const float* const& values);
  // Not virtual, unlike the destructor of Vector2f, so the object carries no virtual table pointer
  // beside its floats.
  ~Vector3f();
  Vector3f& operator=(const Vector3f& other);
  // The pointer must lead to three readable floats; there is no null check.
  Vector3f& operator=(const float* const& values);

  void Reset();
  void Set(float x, float y, float z);
  void Set(const Vector3f& other);

  float GetMin() const;
  float GetMax() const;
  float GetLengthSQ() const;
  float GetLength() const;
  // Changes this vector and returns it; use Normalized to keep the original.
  Vector3f& Normalize();
  bool IsBetweenPoints(const Vector3f& a, const Vector3f& b) const;
  // The rotations ignore the centre's coordinate on the axis they leave fixed, here z.
  void RotateXY(float degrees, const Vector3f& centre);
  void RotateXZ(float degrees, const Vector3f& centre);
  void RotateYZ(float degrees, const Vector3f& centre);

  Vector3f operator-() const;
  const Vector3f& operator+=(const Vector3f& v);
  const Vector3f& operator-=(const Vector3f& v);
  const Vector3f& operator*=(const Vector3f& v);
  // Adds f to all three components, not to the length.
  const Vector3f& operator+=(float f);
  const Vector3f& operator-=(float f);
  const Vector3f& operator*=(float f);
  const Vector3f& operator/=(float f);

  bool operator==(const Vector3f& v) const;
  bool operator!=(const Vector3f& v) const;
  bool operator<=(const Vector3f& v) const;
  bool operator>=(const Vector3f& v) const;
};

}  // namespace qor
