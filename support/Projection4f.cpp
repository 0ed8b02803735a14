/*
 * Keeps a projection matrix beside its parameters; building from a matrix zeroes them rather than
 * deriving them from it.
 */
#include "Projection4f.h"

namespace qor {

Projection4f::Projection4f(const Matrix4f& transform)
    : m_transform(transform),
      m_fieldOfView(0.0f),
      m_aspect(0.0f),
      m_near(0.0f),
      m_far(0.0f),
      m_scale(0.0f),
      m_kind(0) {}

Projection4f::Projection4f(const Projection4f& other) = default;
Projection4f::~Projection4f() {}
Projection4f& Projection4f::operator=(const Projection4f& other) = default;

// The reference lasts only as long as this object.
const Matrix4f& Projection4f::GetTransform() const { return m_transform; }

}  // namespace qor
