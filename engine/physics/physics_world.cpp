/*
 * Gives game code a front to the implementation object that owns the Box2D world. Ray casts and
 * point queries flush pending scene changes first, so they answer for the scene as it is now. A
 * step simulates, counts itself, then dispatches the callbacks.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/detail/world_impl.h"

namespace vt {

using physics_detail::fromB2;
using physics_detail::toB2;

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(settings),
      gravity3DMagnitude_(settings.gravity3DMagnitude),
      impl_(std::make_unique<physics_detail::WorldImpl>(settings)) {}

// Defaulted here because the header only forward-declares WorldImpl, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::current() {
  Engine* engine = Engine::current();
  return engine ? engine->system<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::gravity() const {
  return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
  // The stored settings and Box2D hold separate copies: settings() returns this one, gravity()
  // reads Box2D's, so both must be written.
  settings_.gravity = gravity;
  impl_->world.SetGravity(toB2(gravity));
}

void PhysicsWorld::setAllowSleeping(bool allow) {
  settings_.allowSleeping = allow;
  impl_->world.SetAllowSleeping(allow);
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  impl_->setIgnoreLayers(layerA, layerB, ignore);
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
  return impl_->layersIgnored(layerA, layerB);
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                                  QueryFilter filter) {
  impl_->flushPending();
  return impl_->raycast(origin, direction, distance, filter);
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point, QueryFilter filter) {
  impl_->flushPending();
  std::vector<Collider2D*> hits = impl_->overlapPointAll(point, filter, true);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> PhysicsWorld::overlapPointAll(Vec2 point, QueryFilter filter) {
  impl_->flushPending();
  return impl_->overlapPointAll(point, filter, false);
}

std::vector<DebugShape> PhysicsWorld::debugShapes() const {
  return impl_->debugShapes();
}

void PhysicsWorld::step(float dt) {
  // A zero, negative or NaN step leaves the counter alone and dispatches nothing.
  if (!(dt > 0)) return;
  impl_->step(dt);
  // Counted before dispatch, so a callback during the first step already reads stepCount() as 1.
  ++stepCount_;
  // Must follow the step: Box2D locks its world while stepping, and callbacks may create or
  // destroy bodies.
  impl_->dispatchPending();
}

void PhysicsWorld::onPhysicsStep(Engine&, float dt) {
  step(dt);
}

void PhysicsWorld::flushPending() {
  impl_->flushPending();
}

int PhysicsWorld::bodyCount() const {
  return impl_->world.GetBodyCount() - 1;  // without the world's anchor body
}

int PhysicsWorld::contactCount() const {
  return impl_->touchingContactCount();
}

}  // namespace vt
