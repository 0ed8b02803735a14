// Two-component float vector; rotations take degrees.
#pragma once
#include "QorApi.h"

namespace qor {

class QOR_API Vector2f {
 public:
  float x, y;

  Vector2f();
  Vector2f(float x, float y);
  Vector2f(const Vector2f& other);
  virtual ~Vector2f();
  Vector2f& operator=(const Vector2f& other);

  void Reset();
  void Set(float x, float y);
  void Set(const Vector2f& other);

  float GetMin() const;
  float GetMax() const;
  float GetLengthSQ() const;
  float GetLength() const;
  Vector2f& Normalize();
  // True inside the lens between a and b: closer to each end than the ends are to each other.
  bool IsBetweenPoints(const Vector2f& a, const Vector2f& b) const;
  void RotateXY(float degrees, const Vector2f& centre);

  Vector2f operator-() const;
  const Vector2f& operator+=(const Vector2f& v);
  const Vector2f& operator-=(const Vector2f& v);
  const Vector2f& operator*=(const Vector2f& v);
  const Vector2f& operator+=(float f);
  const Vector2f& operator-=(float f);
  const Vector2f& operator*=(float f);
  const Vector2f& operator/=(float f);

  bool operator==(const Vector2f& v) const;
  bool operator!=(const Vector2f& v) const;
  bool operator<=(const Vector2f& v) const;
  bool operator>=(const Vector2f& v) const;
};

}  // namespace qor
