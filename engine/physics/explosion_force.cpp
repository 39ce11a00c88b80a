/*
 * Finds dynamic bodies near a point with a Box2D box query, then gives those inside the radius an
 * outward impulse. The two shorter entry points look up the current world and pass it to the
 * overload that does the work, or return 0 without one.
 */
#include "engine/physics/explosion_force.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace vt {

int ExplosionForce::explodeAt(Vec2 point) {
  PhysicsWorld* world = PhysicsWorld::current();
  return world ? apply(*world, point, radius, force) : 0;
}

int ExplosionForce::apply(Vec2 point, float radius, float force) {
  PhysicsWorld* world = PhysicsWorld::current();
  return world ? apply(*world, point, radius, force) : 0;
}

int ExplosionForce::apply(PhysicsWorld& world, Vec2 point, float radius, float force) {
  // Negated so that a NaN radius is turned away along with zero and negative ones.
  if (!(radius > 0)) return 0;
  world.flushPending();  // fragments made this frame take part
  struct Query final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      // Box2D reports every fixture, so a body with several would otherwise be listed, and pushed,
      // more than once.
      if (b->GetType() == b2_dynamicBody &&
          std::find(bodies.begin(), bodies.end(), b) == bodies.end())
        bodies.push_back(b);
      return true;
    }
    std::vector<b2Body*> bodies;
  } query;
  b2AABB box;
  box.lowerBound.Set(point.x - radius, point.y - radius);
  box.upperBound.Set(point.x + radius, point.y + radius);
  // The box only narrows the candidates: its corners lie about 1.41 radii out, so the loop below
  // measures the real distance.
  world.impl().world.QueryAABB(&query, box);

  int pushed = 0;
  for (b2Body* b : query.bodies) {
    Vec2 away = physics_detail::fromB2(b->GetWorldCenter()) - point;
    float distance = away.length();
    if (distance > radius || distance < 1e-5f) continue;
    // With force 5 and radius 4, a body 1 unit away gets 5 * (1 - 1/4) = 3.75.
    float impulse = force * (1.0f - distance / radius);
    if (!(impulse > 0)) continue;
    b->ApplyLinearImpulseToCenter(physics_detail::toB2(away * (impulse / distance)), true);
    ++pushed;
  }
  return pushed;
}

}  // namespace vt
