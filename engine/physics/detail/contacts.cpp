// Contact bookkeeping. During the step the listener only records what Box2D reports; after it
// the records become enter/exit events per collider pair. Contacts Box2D destroys outside the
// step (a collider rebuilt, a body switched kind, taken out of the simulation or removed) are
// rechecked after the next step: a pair that touches again is not reported twice, one that
// does not gets its exit then. Box2D never pairs two non-dynamic bodies, so trigger overlaps
// of kinematic bodies with static or kinematic colliders are found here with Box2D's own
// overlap test.

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/hinge_joint2d.h"

namespace vt::physics_detail {

namespace {

// Hands a callable to Box2D's AABB query. Returning true keeps the query going, so fn sees every
// candidate and not just the first.
template <class F>
struct QueryFixtures final : b2QueryCallback {
  explicit QueryFixtures(F f) : fn(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override {
    fn(fixture);
    return true;
  }
  F fn;
};

bool contains(const std::vector<PairKey>& keys, const PairKey& k) {
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

}  // namespace

// ---- layer filter ----

void WorldImpl::setIgnoreLayers(int a, int b, bool ignore) {
  // An out-of-range layer is refused here because both the shifts and the array indexing below
  // depend on the range.
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return;
  // Both rows are written, so the table stays symmetric and layersIgnored can answer from one row.
  // Ignoring layers 1 and 3 sets bit 3 in ignore_[1] and bit 1 in ignore_[3].
  uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    ignore_[size_t(a)] |= bitB;
    ignore_[size_t(b)] |= bitA;
  } else {
    ignore_[size_t(a)] &= ~bitB;
    ignore_[size_t(b)] &= ~bitA;
  }
  // Existing contacts are filtered again in the next step; new pairs are looked for.
  for (uint32_t i = 0; i < colliders_.capacity(); ++i)
    if (ColliderSlot* s = colliders_.at(i); s && s->fixture && (s->layer == a || s->layer == b))
      s->fixture->Refilter();
}

bool WorldImpl::layersIgnored(int a, int b) const {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return false;
  return (ignore_[size_t(a)] >> b) & 1u;
}

// Replaces Box2D's default category and mask test with the layer table. A fixture whose handle no
// longer resolves to a slot collides with nothing.
bool WorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const ColliderSlot* sa = colliders_.get(unpackHandle(a->GetUserData().pointer));
  const ColliderSlot* sb = colliders_.get(unpackHandle(b->GetUserData().pointer));
  if (!sa || !sb) return false;
  return !layersIgnored(sa->layer, sb->layer);
}

// ---- Box2D's reports ----

PairSide WorldImpl::sideOf(b2Fixture* fixture) const {
  // Copies handles, ids and velocity rather than keeping the fixture, which may be destroyed
  // before the record is used. If the slot is gone, the component ids keep their defaults.
  PairSide side;
  side.collider = unpackHandle(fixture->GetUserData().pointer);
  if (const ColliderSlot* s = colliders_.get(side.collider)) {
    side.component = s->component;
    side.rigidbody = s->rigidbody;
  }
  side.velocity = fromB2(fixture->GetBody()->GetLinearVelocity());
  return side;
}

ContactRecord WorldImpl::recordOf(b2Contact* contact, bool begin) const {
  ContactRecord r;
  r.begin = begin;
  r.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  r.a = sideOf(contact->GetFixtureA());
  r.b = sideOf(contact->GetFixtureB());
  // Only a solid begin has contact points worth reading: sensors produce no manifold. The count is
  // capped to the record's array, and the normal runs from r.a to r.b because the sides keep
  // Box2D's fixture order.
  if (begin && !r.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.pointCount = std::min(contact->GetManifold()->pointCount, int32(r.points.size()));
    for (int i = 0; i < r.pointCount; ++i)
      r.points[size_t(i)] = {fromB2(wm.points[i]), fromB2(wm.normal), wm.separations[i]};
  }
  return r;
}

void WorldImpl::BeginContact(b2Contact* contact) {
  if (inStep_) stepRecords_.push_back(recordOf(contact, true));
}

void WorldImpl::EndContact(b2Contact* contact) {
  // Inside the step the order of begins and ends matters, so ends join the same queue and
  // resolvePairs replays them in sequence.
  if (inStep_) {
    stepRecords_.push_back(recordOf(contact, false));
    return;
  }
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  PairKey key =
      makePairKey(unpackHandle(fa->GetUserData().pointer), unpackHandle(fb->GetUserData().pointer));
  // Only a pair whose enter was already reported can owe an exit, so other keys are not queued.
  // Each key is listed once.
  if (pairs_.count(key) && !contains(recheck_, key)) recheck_.push_back(key);
  // The partners are looked at again in the next step even when they were asleep.
  for (b2Body* body : {fa->GetBody(), fb->GetBody()})
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

void WorldImpl::SayGoodbye(b2Joint* joint) {
  // Box2D destroys a body's joints along with it and calls this. Clearing the pointer keeps
  // destroyJoint from destroying the joint a second time; the comparison spares a slot that
  // already holds a different joint.
  if (JointSlot* s = joints_.get(unpackHandle(joint->GetUserData().pointer)))
    if (s->joint == joint) s->joint = nullptr;
}

void WorldImpl::SayGoodbye(b2Fixture* fixture) {
  if (ColliderSlot* s = colliders_.get(unpackHandle(fixture->GetUserData().pointer)))
    if (s->fixture == fixture) {
      // The fixture died with its body, so the pointer must not be followed again. Code such as
      // box2dTouching treats a null fixture as no shape.
      s->fixture = nullptr;
      s->dirty = true;
    }
}

// ---- pairs ----

bool WorldImpl::box2dTouching(const PairKey& key) const {
  const ColliderSlot* a = colliders_.get(key.a);
  const ColliderSlot* b = colliders_.get(key.b);
  if (!a || !b || !a->fixture || !b->fixture) return false;
  // The list belongs to the whole body, which may carry several fixtures, so both fixtures are
  // compared, in either order. IsTouching is needed because Box2D keeps a contact as soon as the
  // bounding boxes overlap.
  for (const b2ContactEdge* e = a->fixture->GetBody()->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    bool same = (c->GetFixtureA() == a->fixture && c->GetFixtureB() == b->fixture) ||
                (c->GetFixtureA() == b->fixture && c->GetFixtureB() == a->fixture);
    if (same && c->IsTouching()) return true;
  }
  return false;
}

void WorldImpl::collectKinematicTriggers(std::vector<ContactRecord>& out) {
  for (uint32_t i = 0; i < bodies_.capacity(); ++i) {
    BodySlot* slot = bodies_.at(i);
    if (!slot || !slot->rigidbody) continue;
    b2Body* body = slot->body;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      PhysicsHandle hf = unpackHandle(f->GetUserData().pointer);
      const ColliderSlot* sf = colliders_.get(hf);
      if (!sf) continue;
      auto visit = [&](b2Fixture* g) {
        b2Body* other = g->GetBody();
        if (other == body || other->GetType() == b2_dynamicBody || !other->IsEnabled()) return;
        // Two solid shapes make no trigger pair, so at least one side must be a sensor.
        if (!f->IsSensor() && !g->IsSensor()) return;
        PhysicsHandle hg = unpackHandle(g->GetUserData().pointer);
        const ColliderSlot* sg = colliders_.get(hg);
        // An AABB query does not go through ShouldCollide, so the layer table has to be consulted
        // by hand.
        if (!sg || layersIgnored(sf->layer, sg->layer)) return;
        // Two kinematic bodies: the pair is taken from the side with the smaller handle.
        if (other->GetType() == b2_kinematicBody && makePairKey(hf, hg).a == hg) return;
        // The query compares only bounding boxes; this tests the actual shapes. Child index 0 is
        // enough because circles and polygons have a single child.
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                           other->GetTransform()))
          return;
        ContactRecord r;
        r.trigger = true;
        r.a = sideOf(f);
        r.b = sideOf(g);
        out.push_back(r);
      };
      QueryFixtures<decltype(visit)> query(visit);
      world.QueryAABB(&query, f->GetAABB(0));
    }
  }
}

// Exits pass no record and use the sides stored at enter, so they can still name both components
// after a collider slot is gone. Contact points and fresh velocities are filled in only for a
// collision enter.
void WorldImpl::emit(PendingEvent::Kind kind, const PairState& state, const ContactRecord* r) {
  PendingEvent e;
  e.kind = kind;
  e.a = state.a;
  e.b = state.b;
  if (r && kind == PendingEvent::Kind::CollisionEnter) {
    e.a.velocity = r->a.velocity;
    e.b.velocity = r->b.velocity;
    e.pointCount = r->pointCount;
    e.points = r->points;
  }
  pending_.push_back(e);
}

// Turns the step's findings into events in three passes: Box2D's records in order, then the
// kinematic overlaps, then pairs that may have ended. pairs_ holds exactly the pairs whose enter
// was emitted without an exit yet, so each change to it goes with an event.
void WorldImpl::resolvePairs() {
  using Kind = PendingEvent::Kind;
  auto enterKind = [](bool trigger) { return trigger ? Kind::TriggerEnter : Kind::CollisionEnter; };
  auto exitKind = [](bool trigger) { return trigger ? Kind::TriggerExit : Kind::CollisionExit; };

  for (const ContactRecord& r : stepRecords_) {
    PairKey key = makePairKey(r.a.collider, r.b.collider);
    auto it = pairs_.find(key);
    if (r.begin) {
      // A new begin settles the pending recheck. If the pair is still in pairs_ with the same
      // trigger flag, nothing is emitted: for the listeners the contact never stopped.
      std::erase(recheck_, key);
      PairState state{r.trigger, r.a, r.b};
      if (it == pairs_.end()) {
        pairs_.emplace(key, state);
        emit(enterKind(r.trigger), state, &r);
      } else if (it->second.trigger != r.trigger) {
        // The pair changed between solid and trigger. The old kind is closed before the new one
        // opens, so enters and exits stay matched per kind.
        emit(exitKind(it->second.trigger), it->second, nullptr);
        it->second = state;
        emit(enterKind(r.trigger), state, &r);
      }
    } else if (it != pairs_.end()) {
      emit(exitKind(it->second.trigger), it->second, nullptr);
      pairs_.erase(it);
    }
  }
  stepRecords_.clear();

  std::vector<ContactRecord> found;
  collectKinematicTriggers(found);
  std::vector<PairKey> now;
  now.reserve(found.size());
  for (const ContactRecord& r : found) {
    PairKey key = makePairKey(r.a.collider, r.b.collider);
    if (contains(now, key)) continue;
    now.push_back(key);
    std::erase(recheck_, key);
    if (!pairs_.count(key)) {
      PairState state{true, r.a, r.b};
      pairs_.emplace(key, state);
      emit(Kind::TriggerEnter, state, &r);
    }
  }
  // The old list is set aside and the new one stored first, because endIfGone reads
  // kinematicTriggers_ as the current overlaps.
  std::vector<PairKey> previous = std::move(kinematicTriggers_);
  kinematicTriggers_ = std::move(now);
  auto endIfGone = [&](const PairKey& key) {
    auto it = pairs_.find(key);
    // Either source keeps a pair alive. When a kinematic body turns dynamic, its trigger pair
    // leaves the kinematic list but Box2D now reports it as touching, so no exit is sent.
    if (it == pairs_.end() || box2dTouching(key) || contains(kinematicTriggers_, key)) return;
    emit(exitKind(it->second.trigger), it->second, nullptr);
    pairs_.erase(it);
  };
  for (const PairKey& key : previous) endIfGone(key);
  std::vector<PairKey> recheck;
  // Swapping empties recheck_ for the next step. A key already ended by the loop above is no
  // longer in pairs_ and is skipped.
  recheck.swap(recheck_);
  for (const PairKey& key : recheck) endIfGone(key);
}

}  // namespace vt::physics_detail
