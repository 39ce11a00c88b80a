/*
 * Describes the circle in local space and reports radius changes through shapeChanged.
 */
#include "engine/physics/circle_collider2d.h"

namespace vt {

void CircleCollider2D::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

LocalShape2D CircleCollider2D::localShape() const {
  LocalShape2D s;
  // Also catches negative and NaN radii.
  if (!(radius_ > 0)) return s;
  s.kind = LocalShape2D::Kind::Circle;
  s.center = offset();
  s.radius = radius_;
  return s;
}

}  // namespace vt
