/*
 * Builds the box's four local corners from size and offset, and reports size changes through
 * shapeChanged.
 */
#include "engine/physics/box_collider2d.h"

namespace vt {

void BoxCollider2D::setSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  shapeChanged();
}

LocalShape2D BoxCollider2D::localShape() const {
  LocalShape2D s;
  Vec2 h{size_.x * 0.5f, size_.y * 0.5f}, o = offset();
  // Written as !(h > 0) so NaN also yields no shape.
  if (!(h.x > 0) || !(h.y > 0)) return s;
  s.kind = LocalShape2D::Kind::Polygon;
  s.points = {{o.x - h.x, o.y - h.y},
              {o.x + h.x, o.y - h.y},
              {o.x + h.x, o.y + h.y},
              {o.x - h.x, o.y + h.y}};
  return s;
}

}  // namespace vt
