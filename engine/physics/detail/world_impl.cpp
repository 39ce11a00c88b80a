/*
 * Keeps the Box2D bodies and fixtures in line with the engine's components and runs the step.
 * Bodies and colliders live in slot tables, and Box2D user data holds their packed handles. A
 * collider's fixture goes on the body of the nearest enabled Rigidbody2D, or else on a static body
 * of its own. A flush removes destroyed parts, refreshes colliders, then syncs transforms and
 * joints; a step flushes first, runs Box2D, writes poses back and resolves contact pairs. Change
 * stamps let the flush skip colliders whose transforms were not written since the last check.
 */
#include "engine/physics/detail/world_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/detail/shape_builder.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vt::physics_detail {

namespace {

// An out-of-range layer becomes 0 rather than the nearest valid one: both -1 and
// kPhysicsLayerCount give 0. Layers are used as array indices and shift counts, so they must stay
// in range.
int clampLayer(int layer) {
  return layer >= 0 && layer < kPhysicsLayerCount ? layer : 0;
}

// The body a collider belongs to: an enabled Rigidbody2D on its object or the nearest ancestor.
Rigidbody2D* nearestRigidbody(GameObject& object) {
  // Tests enabled(), not whether the object is active, so the result may have no body yet;
  // rebuildCollider deals with that case.
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()))
        if (!rb->isDestroyed() && rb->enabled()) return rb;
  return nullptr;
}

}  // namespace

b2BodyType toB2(BodyType2D type) {
  switch (type) {
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Gives both argument orders the same key: indices 5 and 2 become (2, 5) either way. The
// generation breaks ties between handles of the same index.
PairKey makePairKey(PhysicsHandle x, PhysicsHandle y) {
  bool ordered = x.index < y.index || (x.index == y.index && x.generation <= y.generation);
  return ordered ? PairKey{x, y} : PairKey{y, x};
}

WorldImpl::WorldImpl(const PhysicsSettings& settings) : world(toB2(settings.gravity)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetDestructionListener(this);
  world.SetAllowSleeping(settings.allowSleeping);
  velocityIterations = settings.velocityIterations;
  positionIterations = settings.positionIterations;
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

// The engine frees objects (whose components unregister) before its systems; whatever is left
// goes with the b2World without callbacks.
WorldImpl::~WorldImpl() {
  world.SetContactListener(nullptr);
  world.SetDestructionListener(nullptr);
}

// ---- bodies ----

namespace {
// The physics engine asserts on non-finite or absurd placements; one that would reach it is
// logged and clamped here (NaN to 0), so a bad transform set by code cannot abort the game.
constexpr float kMaxPhysicsCoordinate = 1e7f;
// Infinity becomes 0 like NaN, while a large finite value keeps its sign and is cut to the limit:
// -3e7 gives -1e7.
float placeable(float c) {
  return std::isfinite(c) ? std::clamp(c, -kMaxPhysicsCoordinate, kMaxPhysicsCoordinate) : 0.0f;
}
b2Vec2 placeable(const GameObject& object, Vec2 v, const char* what) {
  b2Vec2 out{placeable(v.x), placeable(v.y)};
  // NaN differs from everything, itself included, so a NaN replaced by 0 is logged as well.
  if (out.x != v.x || out.y != v.y)
    logError("physics", "'{}': {} ({}, {}) is beyond the {} physics allows; clamped",
             object.transform().path(), what, v.x, v.y, kMaxPhysicsCoordinate);
  return out;
}
}  // namespace

PhysicsHandle WorldImpl::addBody(Rigidbody2D& rb) {
  if (!scene) scene = &rb.world();
  GameObject& object = rb.gameObject();
  Vec3 p = object.transform().position();
  Quat q = object.transform().rotation();
  b2BodyDef def;
  def.type = toB2(rb.bodyType());
  def.position = placeable(object, p.xy(), "position");
  def.angle = placeable(zAngleRadians(q));
  def.linearVelocity = placeable(object, rb.velocity(), "velocity");
  def.angularVelocity = rb.angularVelocity() * kDeg2Rad;
  def.linearDamping = std::max(0.0f, rb.linearDrag());
  def.angularDamping = std::max(0.0f, rb.angularDrag());
  def.gravityScale = rb.gravityScale();
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.continuousCollision();
  def.enabled = rb.simulated();

  // Forces the next removeDestroyed to scan the tables even if the scene's destroy marks have not
  // moved.
  destroyedChecked_ = false;
  BodySlot slot;
  slot.rigidbody = &rb;
  slot.object = &object;
  slot.syncedPosition = p;
  slot.syncedRotation = q;
  // The slot goes in first, with a null body, because its handle must exist before it can be
  // stored in the body's user data. The body pointer is filled in afterwards through a fresh
  // lookup.
  PhysicsHandle h = bodies_.add(slot);
  b2Body* body = world.CreateBody(&def);
  body->GetUserData().pointer = packHandle(h);
  bodies_.get(h)->body = body;
  return h;
}

// The component must already hold its handle, because rebuildCollider finds the body through
// rb->handle(). Colliders attach first, so that the mass is worked out from the full set of
// fixtures.
void WorldImpl::bodyEnabled(PhysicsHandle h) {
  BodySlot* slot = bodies_.get(h);
  if (!slot) return;
  markSubtreeColliders(*slot->object);
  applyMass(h);
  refreshJoints();
}

void WorldImpl::removeBody(PhysicsHandle h) {
  BodySlot* slot = bodies_.get(h);
  if (!slot) return;
  // Box2D says goodbye to its fixtures (their colliders turn dirty and re-attach) and joints
  // (they wait for the body to come back), and ends its contacts.
  world.DestroyBody(slot->body);
  // Removed after DestroyBody, so the handle still resolves during the callbacks Box2D makes while
  // destroying the body.
  bodies_.remove(h);
}

b2Body* WorldImpl::bodyOf(PhysicsHandle h) const {
  const BodySlot* slot = bodies_.get(h);
  return slot ? slot->body : nullptr;
}

BodySlot* WorldImpl::bodySlot(PhysicsHandle h) {
  return bodies_.get(h);
}

// Sets the mass of a dynamic body from its fixtures or from the component's fixed value. Automatic
// mass keeps Box2D's result when it is positive and falls back to 1 otherwise. Must run again
// after fixtures change, because Box2D then recomputes the mass from density.
void WorldImpl::applyMass(PhysicsHandle h) {
  BodySlot* slot = bodies_.get(h);
  if (!slot || !slot->rigidbody) return;
  b2Body* body = slot->body;
  if (body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  const Rigidbody2D& rb = *slot->rigidbody;
  if (rb.useAutoMass() && body->GetMass() > 0) return;
  float mass = rb.useAutoMass() ? 1.0f : rb.mass();
  b2MassData data;
  body->GetMassData(&data);
  // Box2D gives inertia about the body origin, so the centre's offset is taken out before scaling
  // and put back after. With mass 2, inertia 5 and a centre 1 away, the centred value is 5 - 2 =
  // 3; for mass 6 it scales to 9, and the result is 9 + 6 = 15.
  float centred = data.I - data.mass * b2Dot(data.center, data.center);
  if (data.mass > 0 && centred > 0) {
    centred *= mass / data.mass;
  } else {
    // No area to take an inertia from: treat the body as a disc of radius 0.5.
    data.center.SetZero();
    // A disc's inertia is half its mass times the radius squared: 0.5 * 0.25 = 0.125 per unit of
    // mass.
    centred = 0.125f * mass;
  }
  data.mass = mass;
  data.I = centred + mass * b2Dot(data.center, data.center);
  body->SetMassData(&data);
}

// ---- colliders ----

PhysicsHandle WorldImpl::addCollider(Collider2D& collider) {
  if (!scene) scene = &collider.world();
  destroyedChecked_ = false;
  ColliderSlot slot;
  slot.collider = &collider;
  slot.object = &collider.gameObject();
  slot.transform = &collider.gameObject().transform();
  // Counts up and is not reused, unlike slot indices, so query results keep registration order
  // even when a slot is recycled.
  slot.order = nextOrder_++;
  slot.component = collider.id();
  slot.layer = clampLayer(collider.gameObject().layer());
  PhysicsHandle h = colliders_.add(std::move(slot));
  // Works through `h`, since the component does not have its handle until this returns.
  rebuildCollider(h);
  return h;
}

// The fixture goes before the body it may sit on, so the slot does not hold a pointer into a
// destroyed body.
void WorldImpl::removeCollider(PhysicsHandle h) {
  ColliderSlot* slot = colliders_.get(h);
  if (!slot) return;
  dropFixture(*slot);
  dropOwnBody(*slot);
  colliders_.remove(h);
}

void WorldImpl::colliderChanged(PhysicsHandle h) {
  if (colliders_.get(h)) rebuildCollider(h);
}

b2Fixture* WorldImpl::fixtureOf(PhysicsHandle h) const {
  const ColliderSlot* slot = colliders_.get(h);
  return slot ? slot->fixture : nullptr;
}

Rigidbody2D* WorldImpl::attachedRigidbody(PhysicsHandle collider) const {
  const ColliderSlot* slot = colliders_.get(collider);
  if (!slot || slot->ownBody) return nullptr;
  const BodySlot* body = bodies_.get(slot->body);
  return body ? body->rigidbody : nullptr;
}

void WorldImpl::dropFixture(ColliderSlot& slot) {
  if (!slot.fixture) return;
  b2Fixture* fixture = slot.fixture;
  b2Body* body = fixture->GetBody();
  body->DestroyFixture(fixture);  // touching contacts end: their pairs are rechecked
  slot.fixture = nullptr;
  // DestroyFixture makes Box2D recompute the mass from density, which would lose a fixed mass. A
  // collider's own body is static and needs none.
  if (!slot.ownBody) applyMass(slot.body);
}

void WorldImpl::dropOwnBody(ColliderSlot& slot) {
  if (!slot.ownBody) return;
  if (BodySlot* body = bodies_.get(slot.body)) {
    world.DestroyBody(body->body);
    bodies_.remove(slot.body);
  }
  slot.ownBody = false;
  slot.body = {};
}

// Returns the collider's existing static body or makes one at the object's pose. `h` must be live.
// The new entry goes into the body table, so pointers from bodies_ taken earlier are invalid
// afterwards.
PhysicsHandle WorldImpl::ensureOwnBody(PhysicsHandle h) {
  ColliderSlot* slot = colliders_.get(h);
  if (slot->ownBody && bodies_.get(slot->body)) return slot->body;
  GameObject& object = slot->collider->gameObject();
  Vec3 p = object.transform().position();
  Quat q = object.transform().rotation();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = placeable(object, p.xy(), "position");
  def.angle = placeable(zAngleRadians(q));
  BodySlot body;
  body.lone = slot->collider;
  body.object = &object;
  body.syncedPosition = p;
  body.syncedRotation = q;
  PhysicsHandle bh = bodies_.add(body);
  b2Body* b = world.CreateBody(&def);
  b->GetUserData().pointer = packHandle(bh);
  bodies_.get(bh)->body = b;
  slot->ownBody = true;
  slot->body = bh;
  return bh;
}

// Rebuilds at once, despite the name, and just the colliders whose nearest Rigidbody2D changed or
// that have no fixture. A collider already attached to a nested Rigidbody2D is left alone.
void WorldImpl::markSubtreeColliders(GameObject& root) {
  for (Collider2D* c : root.getComponentsInChildren<Collider2D>(false)) {
    ColliderSlot* slot = colliders_.get(c->handle());
    if (!slot) continue;
    Rigidbody2D* rb = nearestRigidbody(c->gameObject());
    if (!rb || rb->id() != slot->rigidbody || !slot->fixture) rebuildCollider(c->handle());
  }
}

// Tells whether the fixture no longer matches the scene, with the cheap tests first. The layer is
// not looked at here; refreshCollider handles it.
bool WorldImpl::colliderStale(const ColliderSlot& slot) const {
  const Collider2D& c = *slot.collider;
  if (c.shapeVersion() != slot.builtVersion) return true;
  const Transform& t = c.transform();
  // Scale, path and parents are all transform values: none written since the last check.
  if (t.chainStamp() <= slot.freshStamp && bodies_.get(slot.body)) return false;
  Vec3 scale = t.lossyScale();
  if (scale.x != slot.builtScale.x || scale.y != slot.builtScale.y) return true;
  const BodySlot* body = bodies_.get(slot.body);
  if (!body) return true;
  // On the body's own object there is no path to compare. A collider on its own static body must
  // still be rebuilt after a parent change, since the new ancestors may bring a Rigidbody2D.
  if (body->object == &c.gameObject()) return slot.ownBody && t.parent() != slot.builtParent;
  const Transform* cur = &t;
  for (const PathLink& link : slot.path) {
    // If the chain has become shorter, `cur` reaches null and fails the first comparison before it
    // is dereferenced.
    if (cur != link.transform || cur->localPosition() != link.localPosition ||
        cur->localRotation() != link.localRotation || cur->localScale() != link.localScale)
      return true;
    cur = cur->parent();
  }
  // All links match, but the chain must also lead straight to the body's object; an object
  // inserted just below it shows up here.
  return cur != &body->object->transform();
}

void WorldImpl::refreshCollider(PhysicsHandle h) {
  ColliderSlot* slot = colliders_.get(h);
  int layer = clampLayer(slot->collider->gameObject().layer());
  if (layer != slot->layer) {
    slot->layer = layer;
    // A new layer affects filtering and not the shape, so the fixture is kept and Box2D is told to
    // filter its contacts again.
    if (slot->fixture) slot->fixture->Refilter();
  }
  if (slot->dirty || colliderStale(*slot)) {
    rebuildCollider(h);
    return;
  }
  // Not reached after a rebuild, which leaves the old stamp; a later pass then confirms the
  // collider and stamps it.
  slot->freshStamp = Transform::currentStamp();
}

// Makes the fixture anew on the right body and records what it was built from, for colliderStale
// to compare. `h` must be live.
void WorldImpl::rebuildCollider(PhysicsHandle h) {
  ColliderSlot* slot = colliders_.get(h);
  Collider2D& c = *slot->collider;
  GameObject& object = c.gameObject();
  dropFixture(*slot);
  slot->dirty = false;

  Rigidbody2D* rb = nearestRigidbody(object);
  if (rb && !bodies_.get(rb->handle())) {
    // Its Rigidbody2D is about to be enabled and will attach this collider then.
    if (rb->isActiveAndEnabled()) {
      dropOwnBody(*slot);
      // Left without body or fixture. bodyEnabled picks it up because it has no fixture, and the
      // dirty flag makes the next flush try again.
      slot->dirty = true;
      return;
    }
    rb = nullptr;
  }
  PhysicsHandle target;
  if (rb) {
    dropOwnBody(*slot);
    target = rb->handle();
  } else {
    target = ensureOwnBody(h);
    slot = colliders_.get(h);
  }
  BodySlot& body = *bodies_.get(target);
  Transform& t = object.transform();
  Vec3 scale = t.lossyScale();

  slot->path.clear();
  std::function<Vec2(Vec2)> toBody;
  // Position and rotation come from the body's pose, so scale is all that is baked in: (1, 1) at
  // scale (2, 3) becomes (2, 3).
  if (body.object == &object) {
    toBody = [scale](Vec2 p) { return Vec2{p.x * scale.x, p.y * scale.y}; };
  } else {
    for (const Transform* cur = &t; cur && cur != &body.object->transform(); cur = cur->parent())
      slot->path.push_back({cur, cur->localPosition(), cur->localRotation(), cur->localScale()});
    const Transform& bt = body.object->transform();
    // Goes through world space, then undoes the body's position and rotation. For a body at (5, 0)
    // turned 90 degrees, world point (5, 2) is offset (0, 2) and ends up at (2, 0). The body
    // object's scale stays in the result, since Box2D bodies have none.
    Vec2 origin = bt.position().xy();
    float angle = zAngleRadians(bt.rotation());
    float cs = std::cos(-angle), sn = std::sin(-angle);
    toBody = [&t, origin, cs, sn](Vec2 p) {
      Vec2 d = t.transformPoint(Vec3(p)).xy() - origin;
      return Vec2{cs * d.x - sn * d.y, sn * d.x + cs * d.y};
    };
  }
  // A circle stays a circle under uneven scale and takes the larger factor: scale (2, -3)
  // multiplies the radius by 3.
  BuiltShape shape =
      buildShape(c.localShape(), toBody, std::max(std::fabs(scale.x), std::fabs(scale.y)));

  // Recorded even when the shape turns out invalid, so an unusable shape is not rebuilt on every
  // flush while nothing about it changes.
  slot->builtVersion = c.shapeVersion();
  slot->builtScale = scale.xy();
  slot->builtParent = t.parent();
  slot->body = target;
  slot->rigidbody = rb ? rb->id() : ComponentId{};
  slot->layer = clampLayer(object.layer());
  if (!shape.valid) return;

  b2FixtureDef def;
  def.shape = shape.shape();
  def.density = std::max(0.0f, c.density());
  def.friction = std::max(0.0f, c.friction());
  def.restitution = std::max(0.0f, c.bounciness());
  def.isSensor = c.isTrigger();
  def.userData.pointer = packHandle(h);
  // Box2D clones the shape, so the local `shape` may go out of scope.
  slot->fixture = body.body->CreateFixture(&def);
  if (body.body->GetType() == b2_staticBody)
    wakeStaticNeighbours(*slot->fixture);
  else
    body.body->SetAwake(true);
  // Adding a fixture can make Box2D recompute the mass from density; this puts the component's
  // mass settings back.
  if (rb) applyMass(target);
}

// Sleeping bodies are not tested against a new static shape until something wakes them.
void WorldImpl::wakeStaticNeighbours(b2Fixture& fixture) {
  struct Waker final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  // Fixtures of a disabled body have no proxies in the tree, so there is no box to ask for. Child
  // 0 is enough because circles and polygons have a single child.
  if (fixture.GetBody()->IsEnabled()) world.QueryAABB(&waker, fixture.GetAABB(0));
}

// ---- the step ----

void WorldImpl::removeDestroyed() {
  // A slot goes when its component is destroyed; with no component marked since the last
  // pass, which left none, there is nothing to look for.
  uint64_t marks = scene ? scene->destroyMarks() : 0;
  if (destroyedChecked_ && marks == destroyMarksSeen_) return;
  destroyMarksSeen_ = marks;
  destroyedChecked_ = true;
  // Removing during these index loops works because the tables do not shrink. A collider's own
  // static body has no Rigidbody2D, so it is skipped here and goes with its collider.
  for (uint32_t i = 0; i < bodies_.capacity(); ++i)
    if (BodySlot* b = bodies_.at(i); b && b->rigidbody && b->rigidbody->isDestroyed())
      removeBody(bodies_.handleAt(i));
  for (uint32_t i = 0; i < colliders_.capacity(); ++i)
    if (ColliderSlot* c = colliders_.at(i); c && c->collider->isDestroyed())
      removeCollider(colliders_.handleAt(i));
  for (uint32_t i = 0; i < joints_.capacity(); ++i)
    if (JointSlot* j = joints_.at(i); j && j->hinge->isDestroyed())
      removeJoint(joints_.handleAt(i));
}

// A quick form of the checks in refreshCollider and colliderStale. A false result merely costs a
// full refresh, but a wrong true leaves the fixture outdated, so any new reason to rebuild must be
// covered here too.
inline bool WorldImpl::colliderUnchanged(const ColliderSlot& slot) const {
  return !slot.dirty && slot.collider->shapeVersion() == slot.builtVersion &&
         clampLayer(slot.object->layer()) == slot.layer &&
         slot.transform->chainStamp() <= slot.freshStamp && bodies_.get(slot.body);
}

// Destroyed components go first so that the later passes do not work on them; joints come last,
// when bodies and colliders are settled.
void WorldImpl::flushPending() {
  removeDestroyed();
  // Most colliders are as their last refresh left them, which refreshCollider would only
  // confirm; only the others go through it.
  const uint64_t now = Transform::currentStamp();
  for (uint32_t i = 0; i < colliders_.capacity(); ++i) {
    ColliderSlot* c = colliders_.at(i);
    if (!c) continue;
    if (colliderUnchanged(*c))
      c->freshStamp = now;  // nothing on its chain written since: up to date as of now
    else
      refreshCollider(colliders_.handleAt(i));
  }
  collidersCheckedAt_ = Transform::currentStamp();
  syncFromTransforms();
  refreshJoints();
}

void WorldImpl::step(float dt) {
  flushPending();
  // Kept from the collider pass, so that any transform written between that pass and the
  // write-back shows up as a newer stamp.
  const uint64_t flushed = collidersCheckedAt_;
  startMoves(dt);
  stepRecords_.clear();
  lastStep = dt;
  inStep_ = true;
  world.Step(dt, velocityIterations, positionIterations);
  inStep_ = false;
  finishMoves();
  // Nothing wrote a transform since the colliders were checked: the write-back then moves
  // only body objects, which lie on no collider's path to its body and scale nothing, so a
  // collider checked then is still up to date after it.
  const bool untouched = Transform::currentStamp() == flushed;
  syncToTransforms();
  if (untouched) {
    const uint64_t now = Transform::currentStamp();
    // Lifts just the colliders stamped in this flush. If the flush ended at 100 and the write-back
    // moved the stamp to 140, they go from 100 to 140 and the next flush takes the quick path. A
    // collider rebuilt in this flush has an older stamp and is checked in full.
    for (uint32_t i = 0; i < colliders_.capacity(); ++i)
      if (ColliderSlot* c = colliders_.at(i); c && c->freshStamp == flushed) c->freshStamp = now;
  }
  resolvePairs();
}

// The contact list also holds pairs whose bounding boxes overlap without touching, so each is
// tested. Touching triggers count as well.
int WorldImpl::touchingContactCount() const {
  int n = 0;
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
  return n;
}

}  // namespace vt::physics_detail
