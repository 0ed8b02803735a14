/*
 * Holds the position shared by 2D shapes and supplies neutral defaults for the rest: no point is
 * inside, and points, radii and rectangles are ignored unless a derived shape overrides the call.
 */
#include "CArea2f.h"

namespace qor {

CArea2f::CArea2f() {}
CArea2f::CArea2f(const CArea2f& other) : ISerialize(other), m_position(other.m_position) {}

CArea2f& CArea2f::operator=(const CArea2f& other) {
  m_position = other.m_position;
  return *this;
}

CArea2f::~CArea2f() {}

bool CArea2f::IsInside(const Vector2f&) const { return false; }
void CArea2f::SetPosition(const Vector2f& position) { m_position = position; }
Vector2f CArea2f::GetPosition() { return m_position; }
void CArea2f::AddPoint(const Vector2f&) {}
void CArea2f::SetRadius(float) {}
void CArea2f::SetRect(const Vector2f&, const Vector2f&) {}
void CArea2f::SetRect(const Vector4f&) {}

}  // namespace qor
