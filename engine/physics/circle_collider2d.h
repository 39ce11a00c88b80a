#pragma once
// A circle of `radius` around `offset`; the radius scales with the larger of the object's
// world x and y scale. Radius 0 removes the shape (the collider reports nothing).

#include "engine/physics/collider2d.h"

namespace vt {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  LocalShape2D localShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace vt
