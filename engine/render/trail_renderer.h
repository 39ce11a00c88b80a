#pragma once
// A fading trail behind a moving object: a point is recorded each frame the object has moved
// `minVertexDistance` (while `emitting`), and points older than `time` seconds of game time
// drop off. Width and colour run from the start values at the object to the end values at the
// tail.

#include <string>
#include <vector>

#include "engine/render/renderer2d.h"

namespace vt {

class TrailRenderer : public Renderer2D {
 public:
  float time = 1;
  float startWidth = 0.3f;
  float endWidth = 0;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  std::string material;

  // Forgets every recorded point.
  void Clear() { points_.clear(); }
  int positionCount() const { return int(points_.size()); }

  void LateUpdate() override;
  void draw(DrawContext& context) override;
  bool worldBounds(Vec2& min, Vec2& max) const override;

 private:
  struct Point {
    Vec2 position;
    double time;
  };
  std::vector<Point> points_;  // oldest first
};

}  // namespace vt
