#pragma once
// What the physics world looks like, for a debug overlay: every collider shape and joint in
// world units. The physics layer never draws; the renderer asks PhysicsWorld::debugShapes().

#include <vector>

#include "engine/core/math.h"

namespace vt {

struct DebugShape {
  enum class Kind { Circle, Polygon, Segment };
  // How to colour it: the kind of body the shape belongs to, or a joint.
  enum class Category { Static, Kinematic, Dynamic, Sleeping, Trigger, Joint };

  Kind kind = Kind::Polygon;
  Category category = Category::Static;
  std::vector<Vec2> points;  // polygon corners counter-clockwise, or a segment's two ends
  Vec2 center;               // circle centre
  float radius = 0;          // circle radius
  float angle = 0;           // body angle in radians, for a circle's spoke
};

}  // namespace vt
