// Base of serializable 2D shapes: a position and the shape operations, which
// do nothing here. Shapes derive from it and give their area and bounds.
#pragma once
#include "ISerialize.h"
#include "QorApi.h"
#include "Vector2f.h"
#include "Vector4f.h"

namespace qor {

class QOR_API CArea2f : public ISerialize {
 public:
  CArea2f();
  CArea2f(const CArea2f& other);
  CArea2f& operator=(const CArea2f& other);
  ~CArea2f() override;

  virtual bool IsInside(const Vector2f& point) const;
  virtual void SetPosition(const Vector2f& position);
  virtual Vector2f GetPosition();
  virtual void AddPoint(const Vector2f& point);
  virtual void SetRadius(float radius);
  virtual void SetRect(const Vector2f& leftTop, const Vector2f& rightBottom);
  virtual void SetRect(const Vector4f& rect);
  virtual float GetArea() const = 0;
  // The smallest rectangle (left, top, right, bottom) holding the shape.
  virtual Vector4f GetBounds() const = 0;

 protected:
  Vector2f m_position;
};

}  // namespace qor
