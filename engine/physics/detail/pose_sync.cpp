// Transform <-> body sync: teleports before the step, simulated poses written back after it.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigidbody2d.h"

namespace vt::physics_detail {

namespace {
bool isPureZ(const Quat& q) {
  return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f;
}
constexpr float kTwoPi = 2.0f * kPi;
}  // namespace

float zAngleRadians(const Quat& q) {
  if (isPureZ(q)) return 2.0f * std::atan2(q.z, q.w);
  return q.euler().z * kDeg2Rad;
}

Quat withZAngle(const Quat& current, float radians) {
  if (isPureZ(current)) return Quat{0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
  Vec3 e = current.euler();
  return Quat::fromEuler(e.x, e.y, radians * kRad2Deg);
}

void WorldImpl::syncFromTransforms() {
  for (uint32_t i = 0; i < bodies_.capacity(); ++i) {
    BodySlot* b = bodies_.at(i);
    if (!b) continue;
    const Transform& t = b->object->transform();
    // Nothing along its parent chain was written since the last look: the pose is the same.
    if (t.chainStamp() <= b->syncStamp) continue;
    b->syncStamp = Transform::currentStamp();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p.x == b->syncedPosition.x && p.y == b->syncedPosition.y && q == b->syncedRotation) {
      b->syncedPosition.z = p.z;  // the synced pose is the transform's as of syncStamp
      continue;
    }
    b2Body* body = b->body;
    // Keep the body's angle continuous (joint limits read it) while matching the transform.
    float angle = zAngleRadians(q);
    angle += kTwoPi * std::round((body->GetAngle() - angle) / kTwoPi);
    body->SetTransform({p.x, p.y}, angle);
    if (body->GetType() != b2_staticBody) {
      body->SetAwake(true);
    } else {
      for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    b->syncedPosition = p;
    b->syncedRotation = q;
    b->awakeAtSync = true;
  }
}

void WorldImpl::startMoves(float dt) {
  for (uint32_t i = 0; i < bodies_.capacity(); ++i) {
    BodySlot* b = bodies_.at(i);
    if (!b || (!b->hasMove && !b->hasTurn)) continue;
    b2Body* body = b->body;
    b->velocityBeforeMove = body->GetLinearVelocity();
    b->angularBeforeMove = body->GetAngularVelocity();
    b2Vec2 shift = b->hasMove ? toB2(b->moveTarget) - body->GetPosition() : b2Vec2_zero;
    float turn = b->hasTurn ? std::remainder(b->turnTarget - body->GetAngle(), kTwoPi) : 0.0f;
    // Box2D moves a body at most b2_maxTranslation / b2_maxRotation per step; farther moves
    // are teleports.
    if (shift.Length() > 0.95f * b2_maxTranslation || std::fabs(turn) > 0.95f * b2_maxRotation) {
      body->SetTransform(body->GetPosition() + shift, body->GetAngle() + turn);
    } else {
      if (b->hasMove) body->SetLinearVelocity((1.0f / dt) * shift);
      if (b->hasTurn) body->SetAngularVelocity(turn / dt);
    }
    body->SetAwake(true);
  }
}

void WorldImpl::finishMoves() {
  for (uint32_t i = 0; i < bodies_.capacity(); ++i) {
    BodySlot* b = bodies_.at(i);
    if (!b || (!b->hasMove && !b->hasTurn)) continue;
    if (b->hasMove) b->body->SetLinearVelocity(b->velocityBeforeMove);
    if (b->hasTurn) b->body->SetAngularVelocity(b->angularBeforeMove);
    b->hasMove = b->hasTurn = false;
  }
}

// Parents are written before their children: a child body written first would be carried off
// its simulated pose when its parent's transform moves.
void WorldImpl::syncToTransforms() {
  writeOrder_.clear();
  bool nested = false;
  for (uint32_t i = 0; i < bodies_.capacity(); ++i) {
    BodySlot* b = bodies_.at(i);
    if (!b || !b->rigidbody) continue;
    b2Body* body = b->body;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    // A body that fell asleep during this step still moved in it.
    bool awake = body->IsAwake();
    if (!awake && !b->awakeAtSync) continue;
    b->awakeAtSync = awake;
    int depth = 0;
    for (const Transform* t = b->object->transform().parent(); t; t = t->parent()) ++depth;
    nested = nested || depth > 0;
    writeOrder_.push_back({depth, i});
  }
  if (nested)
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
  // Siblings share a parent: its rotation is worked out once while nothing above it moves.
  const Transform* lastParent = nullptr;
  uint64_t lastParentStamp = 0;
  Quat lastParentRotation;
  for (const auto& [depth, index] : writeOrder_) {
    BodySlot* b = bodies_.at(index);
    Transform& t = b->object->transform();
    b2Vec2 p = b->body->GetPosition();
    // Nothing on the chain written since the last sync: the pose is the synced one.
    const bool asSynced = t.chainStamp() <= b->syncStamp;
    t.setPosition({p.x, p.y, asSynced ? b->syncedPosition.z : t.position().z});
    if (const Transform* parent = t.parent()) {
      // What rotation() and setRotation() compute, with the parent's rotation (which this
      // write leaves alone) worked out once instead of three times.
      if (parent != lastParent || parent->chainStamp() > lastParentStamp) {
        lastParent = parent;
        lastParentStamp = Transform::currentStamp();
        lastParentRotation = parent->rotation();
      }
      Quat parentRotation = lastParentRotation;
      Quat now = asSynced ? b->syncedRotation : (parentRotation * t.localRotation()).normalized();
      t.setLocalRotation(parentRotation.inverse() * withZAngle(now, b->body->GetAngle()));
      b->syncedPosition = t.position();
      b->syncedRotation = (parentRotation * t.localRotation()).normalized();
    } else {
      t.setRotation(withZAngle(t.rotation(), b->body->GetAngle()));
      b->syncedPosition = t.position();
      b->syncedRotation = t.rotation();
    }
    b->syncStamp = Transform::currentStamp();
  }
}

}  // namespace vt::physics_detail
