// Axis-aligned box, the segment and plane it is tested against, and the
// result of classifying it against a plane.
#pragma once
#include "QorApi.h"
#include "Vector3f.h"

namespace qor {

enum EIntersectionRelation3D {
  ISREL3D_FRONT = 0,
  ISREL3D_BACK = 1,
  ISREL3D_CLIPPED = 4,
};

struct QOR_API Line3f {
  Vector3f start;
  Vector3f end;

  Line3f();
  Line3f(const Vector3f& start, const Vector3f& end);
};

// A point p is in front when normal . p + d > 0.
struct QOR_API Plane3f {
  Vector3f normal;
  float d;

  Plane3f();
  Plane3f(const Vector3f& normal, float d);
};

class QOR_API AABB3f {
 public:
  Vector3f minEdge;
  Vector3f maxEdge;

  // (-1, -1, -1) to (1, 1, 1).
  AABB3f();
  AABB3f(const Vector3f& min, const Vector3f& max);
  explicit AABB3f(const Vector3f& point);
  AABB3f(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
  AABB3f(const AABB3f& other);
  ~AABB3f();
  AABB3f& operator=(const AABB3f& other);
  bool operator==(const AABB3f& other) const;
  bool operator!=(const AABB3f& other) const;

  void Reset(float x, float y, float z);
  void Reset(const Vector3f& point);
  void Reset(const AABB3f& box);
  void AddInternalPoint(float x, float y, float z);
  void AddInternalPoint(const Vector3f& point);
  void AddInternalBox(const AABB3f& box);

  bool IsPointInside(const Vector3f& p) const;
  bool IsPointTotalInside(const Vector3f& p) const;
  bool IntersectsWithBox(const AABB3f& other) const;
  bool IntersectsWithLine(const Line3f& line) const;
  bool IntersectsWithLine(const Vector3f& middle, const Vector3f& direction, float halfLength) const;
  EIntersectionRelation3D ClassifyPlaneRelation(const Plane3f& plane) const;

  Vector3f GetCenter() const;
  Vector3f GetExtent() const;
  // Eight corners: bit value 4 raises x, 1 raises y, 2 raises z.
  void GetEdges(Vector3f* edges) const;
  bool IsEmpty() const;
  void Repair();
  AABB3f GetInterpolated(const AABB3f& other, float d) const;
};

}  // namespace qor
