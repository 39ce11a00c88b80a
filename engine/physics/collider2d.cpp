/*
 * Ties a collider to the current PhysicsWorld: enabling registers it and stores a handle, and
 * disabling gives the handle back. Setters skip equal values and otherwise go through
 * shapeChanged, while the queries need a valid handle and flush pending world changes first.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace vt {

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
  world_ = PhysicsWorld::current();
  if (!world_) {
    logError("physics", "{} on '{}' has no physics world (add a PhysicsWorld system)",
             type().name.empty() ? "Collider2D" : type().name, transform().path());
    // world_ stays null, so later changes and queries do nothing rather than fail.
    return;
  }
  handle_ = world_->impl().addCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->impl().removeCollider(handle_);
  // Clearing the handle keeps later setters and queries from using a removed collider.
  handle_ = {};
}

void Collider2D::shapeChanged() {
  // The version rises even while disabled, so the change is still recorded without a world.
  ++shapeVersion_;
  if (world_ && handle_.valid()) world_->impl().colliderChanged(handle_);
}

void Collider2D::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider2D::setOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  shapeChanged();
}

void Collider2D::setDensity(float density) {
  if (density == density_) return;
  density_ = density;
  shapeChanged();
}

void Collider2D::setFriction(float friction) {
  if (friction == friction_) return;
  friction_ = friction;
  shapeChanged();
}

void Collider2D::setBounciness(float bounciness) {
  if (bounciness == bounciness_) return;
  bounciness_ = bounciness;
  shapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!world_ || !handle_.valid()) return nullptr;
  // Flushes first so that a pending change of parent or scale is reflected in the answer.
  world_->flushPending();
  return world_->impl().attachedRigidbody(handle_);
}

bool Collider2D::hasShape() const {
  if (!world_ || !handle_.valid()) return false;
  world_->flushPending();
  return world_->impl().fixtureOf(handle_) != nullptr;
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
  if (!world_ || !handle_.valid()) return false;
  world_->flushPending();
  return world_->impl().colliderContains(handle_, worldPoint);
}

}  // namespace vt
