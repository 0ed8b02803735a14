// A projection transform with the parameters it was made from; the library
// only copies the parameters and hands out the matrix.
#pragma once
#include "Matrix4f.h"
#include "QorApi.h"

namespace qor {

class QOR_API Projection4f {
 public:
  // Takes a finished projection matrix; the parameters start at zero.
  explicit Projection4f(const Matrix4f& transform);
  Projection4f(const Projection4f& other);
  ~Projection4f();
  Projection4f& operator=(const Projection4f& other);

  const Matrix4f& GetTransform() const;

 private:
  Matrix4f m_transform;
  float m_fieldOfView;
  float m_aspect;
  float m_near;
  float m_far;
  float m_scale;
  unsigned int m_kind;
};

}  // namespace qor
