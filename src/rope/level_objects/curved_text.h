#pragma once
// A UI text laid on a circle: the label follows the top of a circle of radius
// radius × scaleFactor whose centre lies that far below the label's origin, and its rectangle
// is as wide as wrapAngle degrees of that circle. Characters right of the origin run
// clockwise down the circle, those left of it counter-clockwise.

#include <vector>

#include "engine/ui/text.h"

namespace vt::rope {

class CurvedText : public Text {
 public:
  float radius = 0.5f;
  float wrapAngle = 360;
  float scaleFactor = 100;
  // The last circumference and the values it was computed from.
  float _radius = -1, _scaleFactor = -1, _circumference = -1;

  // 2π × radius × scaleFactor, recomputed only when either changed.
  float circumference();
  // Where a vertex (x, y) of the flat text goes on the circle.
  Vec2 bend(Vec2 vertex) const;

  void Update() override;

 protected:
  bool bendsVertices() const override { return true; }
  void modifyVertices(std::vector<Vec2>& positions) const override;
};

}  // namespace vt::rope
