#pragma once
// Builds the Box2D shape of a collider in its body's space.

#include <box2d/box2d.h>

#include <functional>

#include "engine/physics/collider2d.h"

namespace vt::physics_detail {

struct BuiltShape {
  b2CircleShape circle;
  b2PolygonShape polygon;
  bool isCircle = false;
  bool valid = false;
  const b2Shape* shape() const {
    return isCircle ? static_cast<const b2Shape*>(&circle) : &polygon;
  }
};

// `toBody` maps a point of the collider's local space (before scale) into body space;
// `radiusScale` is the factor for a circle's radius.
BuiltShape buildShape(const LocalShape2D& local, const std::function<Vec2(Vec2)>& toBody,
                      float radiusScale);

}  // namespace vt::physics_detail
