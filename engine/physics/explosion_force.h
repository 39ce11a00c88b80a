#pragma once
// Pushes dynamic bodies away from a point, as a blast does. Every simulated dynamic body whose
// centre of mass lies within `radius` of the point gets an impulse of
//   force * (1 - distance / radius)
// along the line from the point through its centre of mass: nearer bodies are pushed harder,
// the push fades to nothing at the edge. A body exactly at the point (no direction), static and
// kinematic bodies, and bodies out of the simulation get nothing. Sleeping bodies wake.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vt {

class PhysicsWorld;

class ExplosionForce : public Component {
 public:
  float force = 5;   // impulse at the centre, newton-seconds
  float radius = 4;  // world units

  // A blast with this component's settings; returns how many bodies were pushed.
  int explodeAt(Vec2 point);

  static int apply(PhysicsWorld& world, Vec2 point, float radius, float force);
  // In the current engine's physics world; 0 when there is none.
  static int apply(Vec2 point, float radius, float force);
};

}  // namespace vt
