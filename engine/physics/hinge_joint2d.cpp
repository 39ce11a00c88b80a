/*
 * Ties a joint registered with the physics world to the component's enabled state. OnEnable keeps
 * the world and a handle, and every reading resolves that handle again, so a joint that no longer
 * exists gives false or zero instead of a dangling pointer.
 */
#include "engine/physics/hinge_joint2d.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace vt {

namespace {
b2RevoluteJoint* jointFor(PhysicsWorld* world, PhysicsHandle handle) {
  return world ? world->impl().jointOf(handle) : nullptr;
}
}  // namespace

HingeJoint2D::~HingeJoint2D() = default;

void HingeJoint2D::OnEnable() {
  world_ = PhysicsWorld::current();
  if (!world_) {
    logError("physics", "HingeJoint2D on '{}' has no physics world (add a PhysicsWorld system)",
             transform().path());
    return;
  }
  handle_ = world_->impl().addJoint(*this);
}

void HingeJoint2D::OnDisable() {
  if (world_) world_->impl().removeJoint(handle_);
  // The empty handle has generation 0, which names no live slot, so later readings find no joint.
  handle_ = {};
}

bool HingeJoint2D::isConnected() const {
  return jointFor(world_, handle_) != nullptr;
}

float HingeJoint2D::jointAngle() const {
  b2RevoluteJoint* j = jointFor(world_, handle_);
  return j ? j->GetJointAngle() * kRad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
  b2RevoluteJoint* j = jointFor(world_, handle_);
  return j ? j->GetJointSpeed() * kRad2Deg : 0;
}

Vec2 HingeJoint2D::reactionForce() const {
  b2RevoluteJoint* j = jointFor(world_, handle_);
  if (!j) return {};
  // Box2D multiplies the joint's stored impulse by the inverse step time: 0.1 newton-seconds over
  // a 0.02 s step reads as 5 newtons.
  return physics_detail::fromB2(j->GetReactionForce(1.0f / world_->impl().lastStep));
}

}  // namespace vt
