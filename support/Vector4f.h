// Four-component float vector, also used as a screen rectangle
// (x left, y top, z right, w bottom, edges inclusive).
#pragma once
#include "QorApi.h"
#include "Vector2f.h"
#include "Vector3f.h"

namespace qor {

class QOR_API Vector4f {
 public:
  float x, y, z, w;

  Vector4f();
  Vector4f(float x, float y, float z, float w);
  Vector4f(const Vector4f& other);
  explicit Vector4f(const Vector3f& v);
  explicit Vector4f(const Vector2f& v);
  ~Vector4f();
  Vector4f& operator=(const Vector4f& other);

  void Reset();
  void Set(float x, float y, float z, float w);
  void Set(const Vector4f& other);

  float GetMax() const;
  // Length of the rectangle's diagonal, (z - x, w - y).
  float GetLengthSQ() const;
  float GetLength() const;
  Vector4f& Normalize();

  float GetWidth() const;
  float GetHeight() const;
  float GetOffsetWidth() const;
  float GetOffsetHeight() const;
  Vector2f GetLeftTop() const;
  Vector2f GetRightBottom() const;
  bool IsIntersect(const Vector2f& point) const;
  bool IsIntersect(const Vector4f& rect) const;

  Vector4f operator-() const;
  const Vector4f& operator+=(const Vector4f& v);
  const Vector4f& operator-=(const Vector4f& v);
  const Vector4f& operator*=(const Vector4f& v);
  const Vector4f& operator+=(float f);
  const Vector4f& operator-=(float f);
  const Vector4f& operator*=(float f);
  const Vector4f& operator/=(float f);

  bool operator==(const Vector4f& v) const;
  bool operator!=(const Vector4f& v) const;
  bool operator<=(const Vector4f& v) const;
  bool operator>=(const Vector4f& v) const;
};

}  // namespace qor
