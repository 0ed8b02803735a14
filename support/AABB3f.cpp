/*
 * Keeps an axis-aligned box as two opposite corners and grows, tests and blends it. The tests and
 * the centre assume that minEdge does not exceed maxEdge on any axis; constructors store corners
 * as given, and Repair restores that order. To enclose a set of points, Reset to the first and add
 * the others.
 */
#include "AABB3f.h"

#include <cmath>
#include <utility>

#include "Vector3fMath.h"

namespace qor {

namespace {

// Below this size on every axis a box counts as empty.
constexpr float kEmptyTolerance = 0.0001f;

float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Line3f::Line3f() {}
Line3f::Line3f(const Vector3f& s, const Vector3f& e) : start(s), end(e) {}

Plane3f::Plane3f() : d(0.0f) {}
Plane3f::Plane3f(const Vector3f& n, float d_) : normal(n), d(d_) {}

AABB3f::AABB3f() : minEdge(-1, -1, -1), maxEdge(1, 1, 1) {}
AABB3f::AABB3f(const Vector3f& min, const Vector3f& max) : minEdge(min), maxEdge(max) {}
AABB3f::AABB3f(const Vector3f& point) : minEdge(point), maxEdge(point) {}
AABB3f::AABB3f(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
    : minEdge(minX, minY, minZ), maxEdge(maxX, maxY, maxZ) {}
AABB3f::AABB3f(const AABB3f& other) : minEdge(other.minEdge), maxEdge(other.maxEdge) {}
AABB3f::~AABB3f() {}

AABB3f& AABB3f::operator=(const AABB3f& other) {
  minEdge = other.minEdge;
  maxEdge = other.maxEdge;
  return *this;
}

bool AABB3f::operator==(const AABB3f& o) const { return minEdge == o.minEdge && maxEdge == o.maxEdge; }
bool AABB3f::operator!=(const AABB3f& o) const { return !(*this == o); }

void AABB3f::Reset(float x, float y, float z) {
  minEdge.Set(x, y, z);
  maxEdge.Set(x, y, z);
}

void AABB3f::Reset(const Vector3f& p) { Reset(p.x, p.y, p.z); }
void AABB3f::Reset(const AABB3f& box) { *this = box; }

// Only ever widens the box. Starting from the default box and adding (5, 0, 0) gives x from -1 to
// 5, so the default volume stays included unless Reset comes first.
void AABB3f::AddInternalPoint(float x, float y, float z) {
  if (x > maxEdge.x) maxEdge.x = x;
  if (y > maxEdge.y) maxEdge.y = y;
  if (z > maxEdge.z) maxEdge.z = z;
  if (x < minEdge.x) minEdge.x = x;
  if (y < minEdge.y) minEdge.y = y;
  if (z < minEdge.z) minEdge.z = z;
}

void AABB3f::AddInternalPoint(const Vector3f& p) { AddInternalPoint(p.x, p.y, p.z); }

void AABB3f::AddInternalBox(const AABB3f& box) {
  AddInternalPoint(box.maxEdge);
  AddInternalPoint(box.minEdge);
}

bool AABB3f::IsPointInside(const Vector3f& p) const { return p >= minEdge && p <= maxEdge; }

bool AABB3f::IsPointTotalInside(const Vector3f& p) const {
  return p.x > minEdge.x && p.x < maxEdge.x && p.y > minEdge.y && p.y < maxEdge.y && p.z > minEdge.z && p.z < maxEdge.z;
}

bool AABB3f::IntersectsWithBox(const AABB3f& o) const { return o.maxEdge >= minEdge && o.minEdge <= maxEdge; }

// Turns the end points into the middle, unit direction and half length that the other overload
// works on.
bool AABB3f::IntersectsWithLine(const Line3f& line) const {
  Vector3f span = line.end - line.start;
  return IntersectsWithLine((line.start + line.end) * 0.5f, Normalized(span), span.GetLength() * 0.5f);
}

// Separating axis test: the segment misses as soon as one axis is found on which the two
// projections do not overlap. The direction must have unit length for half to be a true distance.
bool AABB3f::IntersectsWithLine(const Vector3f& middle, const Vector3f& dir, float half) const {
  Vector3f e = (maxEdge - minEdge) * 0.5f;
  Vector3f t = (minEdge + e) - middle;

  // The box's own axes. With half size 1 at the origin, a segment along x with middle x = 3 and
  // half length 1 misses, since 3 > 2; with half length 2 it just touches, which counts as a hit.
  if (std::fabs(t.x) > e.x + half * std::fabs(dir.x)) return false;
  if (std::fabs(t.y) > e.y + half * std::fabs(dir.y)) return false;
  if (std::fabs(t.z) > e.z + half * std::fabs(dir.z)) return false;

  // Cross products of the direction and the box axes catch diagonal misses. For the same box,
  // middle (1.5, 1.5, 0) and direction (0.707, -0.707, 0), the third test finds 2.12 > 1.41.
  if (std::fabs(t.y * dir.z - t.z * dir.y) > e.y * std::fabs(dir.z) + e.z * std::fabs(dir.y)) return false;
  if (std::fabs(t.z * dir.x - t.x * dir.z) > e.x * std::fabs(dir.z) + e.z * std::fabs(dir.x)) return false;
  if (std::fabs(t.x * dir.y - t.y * dir.x) > e.x * std::fabs(dir.y) + e.y * std::fabs(dir.x)) return false;
  return true;
}

EIntersectionRelation3D AABB3f::ClassifyPlaneRelation(const Plane3f& plane) const {
  // nearPoint becomes the corner least far along the normal and farPoint the opposite one. These
  // starting values suit negative components; the positive ones are exchanged below.
  Vector3f nearPoint(maxEdge), farPoint(minEdge);
  if (plane.normal.x > 0.0f) {
    nearPoint.x = minEdge.x;
    farPoint.x = maxEdge.x;
  }
  if (plane.normal.y > 0.0f) {
    nearPoint.y = minEdge.y;
    farPoint.y = maxEdge.y;
  }
  if (plane.normal.z > 0.0f) {
    nearPoint.z = minEdge.z;
    farPoint.z = maxEdge.z;
  }

  // If even the least corner is in front, the whole box is. For the default box and normal (1, 0,
  // 0), d = 2 gives front, 0 clipped and -2 back.
  if (Dot(plane.normal, nearPoint) + plane.d > 0.0f) return ISREL3D_FRONT;
  if (Dot(plane.normal, farPoint) + plane.d > 0.0f) return ISREL3D_CLIPPED;
  return ISREL3D_BACK;
}

Vector3f AABB3f::GetCenter() const { return (minEdge + maxEdge) / 2.0f; }
Vector3f AABB3f::GetExtent() const { return maxEdge - minEdge; }

void AABB3f::GetEdges(Vector3f* edges) const {
  Vector3f c = GetCenter();
  // Negative half size, so adding it gives the minimum side and subtracting it the maximum. Index
  // 5 (4 + 1) is maximum x, maximum y, minimum z. The caller provides room for eight vectors.
  Vector3f d = c - maxEdge;
  for (int i = 0; i < 8; ++i) {
    edges[i].Set((i & 4) ? c.x - d.x : c.x + d.x, (i & 1) ? c.y - d.y : c.y + d.y, (i & 2) ? c.z - d.z : c.z + d.z);
  }
}

bool AABB3f::IsEmpty() const {
  Vector3f d = minEdge - maxEdge;
  return std::fabs(d.x) < kEmptyTolerance && std::fabs(d.y) < kEmptyTolerance && std::fabs(d.z) < kEmptyTolerance;
}

void AABB3f::Repair() {
  if (maxEdge.x < minEdge.x) std::swap(maxEdge.x, minEdge.x);
  if (maxEdge.y < minEdge.y) std::swap(maxEdge.y, minEdge.y);
  if (maxEdge.z < minEdge.z) std::swap(maxEdge.z, minEdge.z);
}

// d is the weight of this box: 1 returns this box, 0 the other. With corners at 8 here and 0
// there, d = 0.25 gives 2. Values outside 0 to 1 extrapolate.
AABB3f AABB3f::GetInterpolated(const AABB3f& other, float d) const {
  float inv = 1.0f - d;
  return AABB3f(other.minEdge * inv + minEdge * d, other.maxEdge * inv + maxEdge * d);
}

}  // namespace qor
