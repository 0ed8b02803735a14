// Rotation quaternion: (x, y, z) vector part, w scalar part; angles in radians.
#pragma once
#include "QorApi.h"
#include "Vector3f.h"

namespace qor {

// Below this length a direction or axis counts as zero.
extern QOR_API const float lengthEpsilon;

class QOR_API Quaternion4f {
 public:
  float x, y, z, w;

  Quaternion4f();
  Quaternion4f(float x, float y, float z, float w);
  Quaternion4f(const Quaternion4f& other);
  // Reads w, x, y, z in that order.
  Quaternion4f(const float* const& wxyz);
  Quaternion4f(const Vector3f& axis, float angle);
  // Y(yaw) * X(pitch) * Z(roll): applied to a vector, Z first, then X, then Y.
  Quaternion4f(float yaw, float pitch, float roll);
  ~Quaternion4f();
  Quaternion4f& operator=(const Quaternion4f& other);
  Quaternion4f& operator=(const float* const& wxyz);

  void Reset();
  Vector3f Up() const;
  Vector3f Forward() const;
  Vector3f Right() const;

  void CreateFromAxisAngle(const Vector3f& axis, float angle);
  // The roll-free rotation turning +Z towards the direction.
  void CreateFromLookAtPoint(const Vector3f& direction);
  void Rotate(const Vector3f& axis, float angle);

  const Quaternion4f& operator*=(const Quaternion4f& q);
  const Quaternion4f& operator/=(float f);
  Quaternion4f operator~() const;

  float Norm() const;
  Vector3f GetRotateAxis() const;
  float GetRotateAngle() const;
};

}  // namespace qor
