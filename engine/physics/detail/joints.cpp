// Hinge joints: made when both bodies exist, remade when their anchors or bodies change,
// destroyed when the component is switched off. Box2D's bodyA is the connected body (or the
// world's anchor body), bodyB the joint's own, so the joint angle is the own body's turn.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vt::physics_detail {

namespace {

Vec2 scaled(Vec2 p, Vec3 s) {
  return {p.x * s.x, p.y * s.y};
}
Vec2 unscaled(Vec2 p, Vec3 s) {
  auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
  return {div(p.x, s.x), div(p.y, s.y)};
}

void applyLimitsAndMotor(b2RevoluteJoint& joint, const HingeJoint2D& h) {
  float lower = std::min(h.lowerAngle, h.upperAngle) * kDeg2Rad;
  float upper = std::max(h.lowerAngle, h.upperAngle) * kDeg2Rad;
  if (joint.IsLimitEnabled() != h.useLimits) joint.EnableLimit(h.useLimits);
  if (joint.GetLowerLimit() != lower || joint.GetUpperLimit() != upper)
    joint.SetLimits(lower, upper);
  if (joint.IsMotorEnabled() != h.useMotor) joint.EnableMotor(h.useMotor);
  float speed = h.motorSpeed * kDeg2Rad;
  if (joint.GetMotorSpeed() != speed) joint.SetMotorSpeed(speed);
  float torque = std::max(0.0f, h.maxMotorTorque);
  if (joint.GetMaxMotorTorque() != torque) joint.SetMaxMotorTorque(torque);
}

// The hinge's fields as the last refresh saw them (compared with ==, as the refresh does).
inline bool fieldsHold(const JointSlot& slot) {
  const JointInputs& in = slot.seen;
  const HingeJoint2D& h = *slot.hinge;
  return in.valid && in.connectedBody.sameHandle(h.connectedBody) && in.anchor == h.anchor &&
         in.connectedAnchor == h.connectedAnchor &&
         in.autoConfigureConnectedAnchor == h.autoConfigureConnectedAnchor &&
         in.enableCollision == h.enableCollision && in.useLimits == h.useLimits &&
         in.useMotor == h.useMotor && in.lowerAngle == h.lowerAngle &&
         in.upperAngle == h.upperAngle && in.motorSpeed == h.motorSpeed &&
         in.maxMotorTorque == h.maxMotorTorque;
}

}  // namespace

PhysicsHandle WorldImpl::addJoint(HingeJoint2D& hinge) {
  if (!scene) scene = &hinge.world();
  destroyedChecked_ = false;
  JointSlot slot;
  slot.hinge = &hinge;
  PhysicsHandle h = joints_.add(slot);
  refreshJoint(h);
  return h;
}

void WorldImpl::removeJoint(PhysicsHandle h) {
  JointSlot* slot = joints_.get(h);
  if (!slot) return;
  destroyJoint(*slot);
  joints_.remove(h);
}

b2RevoluteJoint* WorldImpl::jointOf(PhysicsHandle h) const {
  const JointSlot* slot = joints_.get(h);
  return slot ? slot->joint : nullptr;
}

void WorldImpl::destroyJoint(JointSlot& slot) {
  if (!slot.joint) return;
  world.DestroyJoint(slot.joint);  // wakes both bodies: what hung on it falls
  slot.joint = nullptr;
}

void WorldImpl::refreshJoints() {
  JointWorld now = jointWorld();
  for (uint32_t i = 0; i < joints_.capacity(); ++i)
    if (JointSlot* slot = joints_.at(i);
        slot &&
        !(slot->seen.world == now ? fieldsHold(*slot) : holdsAcrossBodyChanges(*slot, now))) {
      refreshJoint(joints_.handleAt(i), now);
      now = jointWorld();  // a rebuild may have made or dropped bodies' parts
    }
}

JointWorld WorldImpl::jointWorld() const {
  return {bodies_.changes(), scene ? scene->destroyMarks() : 0, World::current()};
}

JointInputs WorldImpl::jointInputs(const HingeJoint2D& hinge, const JointWorld& now) {
  JointInputs in;
  in.world = now;
  in.connectedBody = hinge.connectedBody;
  in.anchor = hinge.anchor;
  in.connectedAnchor = hinge.connectedAnchor;
  in.autoConfigureConnectedAnchor = hinge.autoConfigureConnectedAnchor;
  in.enableCollision = hinge.enableCollision;
  in.useLimits = hinge.useLimits;
  in.useMotor = hinge.useMotor;
  in.lowerAngle = hinge.lowerAngle;
  in.upperAngle = hinge.upperAngle;
  in.motorSpeed = hinge.motorSpeed;
  in.maxMotorTorque = hinge.maxMotorTorque;
  in.valid = true;
  return in;
}

// Bodies made or removed elsewhere change the body table's count but none of what this
// joint resolves to: its inputs then still hold, and are taken as seen at `now`.
bool WorldImpl::jointInputsHold(JointSlot& slot, const JointWorld& now) const {
  const JointWorld& seen = slot.seen.world;
  if (seen == now) return fieldsHold(slot);
  return holdsAcrossBodyChanges(slot, now);
}

bool WorldImpl::holdsAcrossBodyChanges(JointSlot& slot, const JointWorld& now) const {
  const JointWorld& seen = slot.seen.world;
  if (!fieldsHold(slot) || seen.destroyMarks != now.destroyMarks || seen.current != now.current ||
      !slot.seenBodies || jointBodies(slot) != slot.seenBodies)
    return false;
  slot.seen.world = now;
  return true;
}

// What rebuildJoint resolves, without its look-ups: empty when its Rigidbody2D would be
// searched for again.
std::optional<JointBodies> WorldImpl::jointBodies(const JointSlot& slot) const {
  const Rigidbody2D* own = slot.ownRigidbody;
  if (!own || !scene || scene->component(slot.ownRigidbodyId) != own || own->isDestroyed())
    return std::nullopt;
  JointBodies b;
  b.own = own->handle();
  b.ownLive = bodies_.get(b.own) != nullptr;
  const HingeJoint2D& hinge = *slot.hinge;
  b.connected = hinge.connectedBody.id();
  if (b.connected.valid()) {
    if (const Rigidbody2D* other = hinge.connectedBody.get()) {
      b.connectedFound = true;
      b.other = other->handle();
      b.otherLive = bodies_.get(b.other) != nullptr;
    }
  }
  return b;
}

void WorldImpl::refreshJoint(PhysicsHandle h) {
  refreshJoint(h, jointWorld());
}

// Every flush refreshes every joint (queries flush too), so a joint whose inputs all hold
// is passed over: the full refresh would find it as it left it.
void WorldImpl::refreshJoint(PhysicsHandle h, const JointWorld& now) {
  if (jointInputsHold(*joints_.get(h), now)) return;
  rebuildJoint(h);
  JointSlot* slot = joints_.get(h);
  slot->seen = jointInputs(*slot->hinge, jointWorld());
  slot->seenBodies = jointBodies(*slot);
}

void WorldImpl::rebuildJoint(PhysicsHandle h) {
  JointSlot* slot = joints_.get(h);
  HingeJoint2D& hinge = *slot->hinge;
  // The object's first live Rigidbody2D stays its first while it lives (components are only
  // ever added behind it), so the one found last time is kept until it goes.
  Rigidbody2D* own = slot->ownRigidbody;
  if (!own || !scene || scene->component(slot->ownRigidbodyId) != own || own->isDestroyed()) {
    own = hinge.getComponent<Rigidbody2D>();
    slot->ownRigidbody = own;
    slot->ownRigidbodyId = own ? own->id() : ComponentId{};
  }
  BodySlot* ownBody = own ? bodies_.get(own->handle()) : nullptr;
  if (!ownBody) {
    if (!own && !slot->warned) {
      slot->warned = true;
      logError("physics", "HingeJoint2D on '{}' needs a Rigidbody2D on the same object",
               hinge.transform().path());
    }
    destroyJoint(*slot);
    return;
  }
  b2Body* connected = ground;
  Rigidbody2D* other = hinge.connectedBody.get();
  if (hinge.connectedBody.id().valid()) {
    // A connected body that is gone leaves the joint released, not hinged to the world.
    BodySlot* otherBody = other ? bodies_.get(other->handle()) : nullptr;
    if (!otherBody) {
      destroyJoint(*slot);
      return;
    }
    connected = otherBody->body;
  }
  if (connected == ownBody->body) {
    // A body hinged to itself is no joint (the physics engine asserts on it): refused.
    destroyJoint(*slot);
    if (!slot->warned) {
      slot->warned = true;
      logError("physics", "HingeJoint2D on '{}' is connected to its own body; not jointed",
               hinge.transform().path());
    }
    return;
  }

  if (slot->joint) {
    bool same =
        slot->builtA == connected && slot->builtB == ownBody->body &&
        slot->builtConnected == hinge.connectedBody.id() && slot->builtAnchor == hinge.anchor &&
        slot->builtAuto == hinge.autoConfigureConnectedAnchor &&
        slot->builtCollide == hinge.enableCollision &&
        (hinge.autoConfigureConnectedAnchor || slot->builtConnectedAnchor == hinge.connectedAnchor);
    if (same) {
      applyLimitsAndMotor(*slot->joint, hinge);
      return;
    }
    destroyJoint(*slot);
  }

  b2Body* self = ownBody->body;
  Vec3 ownScale = hinge.transform().lossyScale();
  b2Vec2 localOwn = toB2(scaled(hinge.anchor, ownScale));
  b2Vec2 localConnected;
  Vec3 otherScale = other ? other->transform().lossyScale() : Vec3{1, 1, 1};
  if (hinge.autoConfigureConnectedAnchor) {
    localConnected = connected->GetLocalPoint(self->GetWorldPoint(localOwn));
    hinge.connectedAnchor = other ? unscaled(fromB2(localConnected), otherScale)
                                  : fromB2(connected->GetWorldPoint(localConnected));
  } else {
    localConnected = other ? toB2(scaled(hinge.connectedAnchor, otherScale))
                           : connected->GetLocalPoint(toB2(hinge.connectedAnchor));
  }

  b2RevoluteJointDef def;
  def.bodyA = connected;
  def.bodyB = self;
  def.localAnchorA = localConnected;
  def.localAnchorB = localOwn;
  def.referenceAngle = self->GetAngle() - connected->GetAngle();
  def.collideConnected = hinge.enableCollision;
  def.userData.pointer = packHandle(h);
  auto* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
  slot = joints_.get(h);
  slot->joint = joint;
  slot->builtA = connected;
  slot->builtB = self;
  slot->builtConnected = hinge.connectedBody.id();
  slot->builtAnchor = hinge.anchor;
  slot->builtConnectedAnchor = hinge.connectedAnchor;
  slot->builtAuto = hinge.autoConfigureConnectedAnchor;
  slot->builtCollide = hinge.enableCollision;
  applyLimitsAndMotor(*joint, hinge);
}

}  // namespace vt::physics_detail
