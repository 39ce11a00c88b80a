/*
 * Stores a corner list and builds the collider's local shape from it, announcing a change only
 * when the new list differs.
 */
#include "engine/physics/polygon_collider2d.h"

namespace vt {

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  if (points == points_) return;
  points_ = std::move(points);
  shapeChanged();
}

LocalShape2D PolygonCollider2D::localShape() const {
  LocalShape2D s;
  if (points_.size() < 3) return s;
  s.kind = LocalShape2D::Kind::Polygon;
  s.points.reserve(points_.size());
  // The offset is added only here, so points() still returns the corners as they were set.
  for (Vec2 p : points_) s.points.push_back(p + offset());
  return s;
}

}  // namespace vt
