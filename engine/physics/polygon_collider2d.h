#pragma once
// A convex polygon: the convex hull of `points` (local space, shifted by `offset`), at most 8
// corners (extra corners that matter least are dropped). Fewer than 3 distinct points give no
// shape.

#include <vector>

#include "engine/physics/collider2d.h"

namespace vt {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  LocalShape2D localShape() const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace vt
