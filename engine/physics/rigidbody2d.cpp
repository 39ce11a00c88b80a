/*
 * Keeps a component's settings and its Box2D body in agreement. Settings such as drag or body type
 * are stored in fields first and then pushed to the body if there is one, so they can be changed
 * at any time between OnEnable and OnDisable or outside them. Velocities live in the body and use
 * the initial fields while there is none. The body is reached through a handle that is looked up
 * again in each call, and changes that make Box2D recompute its mass data are followed by
 * applyMass.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace vt {

using physics_detail::fromB2;
using physics_detail::toB2;

namespace {
// Null means there is no body at the moment, which callers treat as a normal case and not as an
// error.
b2Body* bodyFor(PhysicsWorld* world, PhysicsHandle handle) {
  return world ? world->impl().bodyOf(handle) : nullptr;
}
// Accepts null, so the force methods can pass bodyFor's result unchecked and may dereference it
// once this returns true.
bool takesForces(const b2Body* b) {
  return b && b->GetType() == b2_dynamicBody && b->IsEnabled();
}
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
  world_ = PhysicsWorld::current();
  if (!world_) {
    logError("physics", "Rigidbody2D on '{}' has no physics world (add a PhysicsWorld system)",
             transform().path());
    return;
  }
  handle_ = world_->impl().addBody(*this);
  world_->impl().bodyEnabled(handle_);
  // Cleared after addBody, which receives this component while the pending velocities are still
  // set. A later disable and enable therefore doesn't replay an old launch velocity.
  initialVelocity_ = {};
  initialAngularVelocity_ = 0;
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->impl().removeBody(handle_);
  // world_ stays set, so setMass and setUseAutoMass may still call applyMass with this empty
  // handle.
  handle_ = {};
}

bool Rigidbody2D::hasBody() const {
  return bodyFor(world_, handle_) != nullptr;
}

void Rigidbody2D::setBodyType(BodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (b2Body* b = bodyFor(world_, handle_)) {
    b->SetType(physics_detail::toB2(type));
    // SetType makes Box2D recompute the mass from the shapes, so the configured mass has to be put
    // back.
    world_->impl().applyMass(handle_);
  }
}

void Rigidbody2D::setKinematic(bool kinematic) {
  if (kinematic)
    setBodyType(BodyType2D::Kinematic);
  else if (bodyType_ == BodyType2D::Kinematic)
    setBodyType(BodyType2D::Dynamic);
}

void Rigidbody2D::setSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  if (b2Body* b = bodyFor(world_, handle_)) {
    b->SetEnabled(simulated);
    // A body that was asleep when it was switched off would otherwise stay asleep.
    if (simulated) b->SetAwake(true);
  }
}

void Rigidbody2D::setGravityScale(float scale) {
  if (scale == gravityScale_) return;
  gravityScale_ = scale;
  if (b2Body* b = bodyFor(world_, handle_)) {
    b->SetGravityScale(scale);
    b->SetAwake(true);  // a resting body must notice its new weight
  }
}

float Rigidbody2D::mass() const {
  if (useAutoMass_)
    if (b2Body* b = bodyFor(world_, handle_)) {
      world_->flushPending();  // colliders rescaled since the last step count
      return b->GetMass();
    }
  // Also the answer for automatic mass without a body, as there are no shapes to weigh yet.
  return mass_;
}

void Rigidbody2D::setMass(float mass) {
  // Zero and negative masses become 0.0001, so a dynamic body keeps a positive mass.
  mass_ = std::max(mass, 1e-4f);
  if (world_) world_->impl().applyMass(handle_);
}

void Rigidbody2D::setUseAutoMass(bool automatic) {
  // mass_ is left alone, so turning automatic mass off brings back the last mass that was set.
  useAutoMass_ = automatic;
  if (world_) world_->impl().applyMass(handle_);
}

void Rigidbody2D::setLinearDrag(float drag) {
  linearDrag_ = std::max(0.0f, drag);
  if (b2Body* b = bodyFor(world_, handle_)) b->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (b2Body* b = bodyFor(world_, handle_)) b->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (b2Body* b = bodyFor(world_, handle_)) {
    b->SetFixedRotation(freeze);
    // SetFixedRotation recomputes the mass data as well, which would drop the configured mass.
    world_->impl().applyMass(handle_);
  }
}

void Rigidbody2D::setContinuousCollision(bool continuous) {
  continuous_ = continuous;
  if (b2Body* b = bodyFor(world_, handle_)) b->SetBullet(continuous);
}

Vec2 Rigidbody2D::velocity() const {
  b2Body* b = bodyFor(world_, handle_);
  return b ? fromB2(b->GetLinearVelocity()) : initialVelocity_;
}

// Without a body the value waits in initialVelocity_, where velocity() reads it back.
void Rigidbody2D::setVelocity(Vec2 velocity) {
  if (b2Body* b = bodyFor(world_, handle_))
    b->SetLinearVelocity(toB2(velocity));
  else
    initialVelocity_ = velocity;
}

float Rigidbody2D::angularVelocity() const {
  b2Body* b = bodyFor(world_, handle_);
  return b ? b->GetAngularVelocity() * kRad2Deg : initialAngularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (b2Body* b = bodyFor(world_, handle_))
    b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  else
    initialAngularVelocity_ = degreesPerSecond;
}

Vec2 Rigidbody2D::position() const {
  b2Body* b = bodyFor(world_, handle_);
  return b ? fromB2(b->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  b2Body* b = bodyFor(world_, handle_);
  return b ? b->GetAngle() * kRad2Deg : transform().eulerAngles().z;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  b2Body* b = bodyFor(world_, handle_);
  return b ? fromB2(b->GetWorldCenter()) : position();
}

// Box2D reports inertia about the body's origin; taking off mass times squared centre distance
// gives it about the centre of mass. With a reported 20, mass 2 and local centre (3, 0), the
// result is 20 - 2 * 9 = 2.
float Rigidbody2D::inertia() const {
  b2Body* b = bodyFor(world_, handle_);
  if (!b) return 0;
  b2Vec2 c = b->GetLocalCenter();
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::getPointVelocity(Vec2 worldPoint) const {
  b2Body* b = bodyFor(world_, handle_);
  // Without a body this is zero, even if setVelocity has stored a pending velocity.
  return b ? fromB2(b->GetLinearVelocityFromWorldPoint(toB2(worldPoint))) : Vec2{};
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  b2Body* b = bodyFor(world_, handle_);
  if (!takesForces(b)) return;
  // An impulse changes the velocity at once: (4, 0) on mass 2 adds (2, 0). A force accumulates and
  // acts over the next step.
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(toB2(force), true);
  else
    b->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::addRelativeForce(Vec2 force, ForceMode2D mode) {
  b2Body* b = bodyFor(world_, handle_);
  // Needed although addForce checks again, because the rotation below dereferences the body.
  if (!takesForces(b)) return;
  addForce(fromB2(b->GetWorldVector(toB2(force))), mode);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  b2Body* b = bodyFor(world_, handle_);
  if (!takesForces(b)) return;
  // A push whose line misses the centre of mass also turns the body.
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
  else
    b->ApplyForce(toB2(force), toB2(worldPoint), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  b2Body* b = bodyFor(world_, handle_);
  if (!takesForces(b)) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

void Rigidbody2D::movePosition(Vec2 position) {
  if (!world_) return;
  // Just records the target for the next step; a second call before that step replaces the first.
  // Without a body the request is dropped.
  if (physics_detail::BodySlot* slot = world_->impl().bodySlot(handle_)) {
    slot->hasMove = true;
    slot->moveTarget = position;
  }
}

void Rigidbody2D::moveRotation(float degrees) {
  if (!world_) return;
  if (physics_detail::BodySlot* slot = world_->impl().bodySlot(handle_)) {
    slot->hasTurn = true;
    // The slot holds radians, unlike this class's public angles.
    slot->turnTarget = degrees * kDeg2Rad;
  }
}

void Rigidbody2D::sleep() {
  // Box2D also zeroes the velocity and pending forces of a body put to sleep, so waking it doesn't
  // resume its motion.
  if (b2Body* b = bodyFor(world_, handle_)) b->SetAwake(false);
}

void Rigidbody2D::wakeUp() {
  if (b2Body* b = bodyFor(world_, handle_)) b->SetAwake(true);
}

bool Rigidbody2D::isAwake() const {
  b2Body* b = bodyFor(world_, handle_);
  // Having no body counts as not awake, so isSleeping() is then true.
  return b && b->IsAwake();
}

}  // namespace vt
