/*
 * Fits the text's rectangle to its arc each frame and wraps the flat text's vertices onto the
 * circle one by one; both work from the same radius and scale.
 */
#include "src/rope/level_objects/curved_text.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace vt::rope {

namespace {
constexpr float kSmallest = 0.001f;
}

float CurvedText::circumference() {
  if (_radius != radius || _scaleFactor != scaleFactor) {
    _circumference = 2 * kPi * radius * scaleFactor;
    _radius = radius;
    _scaleFactor = scaleFactor;
  }
  return _circumference;
}

void CurvedText::Update() {
  // bend() divides by the product of these two, so neither may stay at zero.
  if (radius <= 0) radius = kSmallest;
  if (scaleFactor <= 0) scaleFactor = kSmallest;
  if (auto* rt = getComponent<RectTransform>())
    rt->sizeDelta = {circumference() * wrapAngle / 360, rt->sizeDelta.y};
}

Vec2 CurvedText::bend(Vec2 vertex) const {
  float r = radius * scaleFactor;
  float c = 2 * kPi * r;  // the same value circumference() caches
  // With r = 50, a vertex at (78.54, 0) lies a quarter of the way round: turn is -90° and the
  // result is (50, -50).
  float turn = -360 * vertex.x / c * kDeg2Rad;
  float height = r + vertex.y;
  // (0, height) turned about z by `turn`, then moved down by r.
  return {-std::sin(turn) * height, std::cos(turn) * height - r};
}

void CurvedText::modifyVertices(std::vector<Vec2>& positions) const {
  for (Vec2& p : positions) p = bend(p);
}

}  // namespace vt::rope
