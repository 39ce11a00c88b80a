// Delivery of the callbacks collected by a step, after it. Every component of the collider's
// object (and of its body's object, when that is another one) hears each event; the list is a
// snapshot, components destroyed meanwhile are skipped, and an object deactivated or destroyed
// by a callback hears nothing more.

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigidbody2d.h"

namespace vt::physics_detail {

namespace {

template <class T>
T* resolve(World* scene, ComponentId id) {
  if (!scene || !id.valid()) return nullptr;
  return static_cast<T*>(scene->component(id));
}

template <class F>
void sendToSide(Collider2D& self, Rigidbody2D* selfBody, std::string_view hook, F&& call) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (selfBody && &selfBody->gameObject() != targets[0]) targets[1] = &selfBody->gameObject();
  for (GameObject* object : targets) {
    if (!object || object->isDestroyed() || !object->activeInHierarchy()) continue;
    std::vector<Component*> snapshot;
    snapshot.reserve(object->components().size());
    for (auto& c : object->components()) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
      if (object->isDestroyed() || !object->activeInHierarchy()) break;
      if (!c->isDestroyed()) object->world().guard(*c, hook, [&] { call(*c); });
    }
  }
}

Collision2D collisionFor(const PendingEvent& e, bool sideA, Collider2D& self, Collider2D& other,
                         Rigidbody2D* selfBody, Rigidbody2D* otherBody) {
  Collision2D c;
  c.gameObject = &other.gameObject();
  c.collider = &other;
  c.otherRigidbody = otherBody;
  c.thisCollider = &self;
  c.thisRigidbody = selfBody;
  if (e.kind == PendingEvent::Kind::CollisionEnter) {
    Vec2 selfVelocity = sideA ? e.a.velocity : e.b.velocity;
    Vec2 otherVelocity = sideA ? e.b.velocity : e.a.velocity;
    c.relativeVelocity = otherVelocity - selfVelocity;
    c.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
      ContactPoint2D p = e.points[size_t(i)];
      if (sideA) p.normal = -p.normal;  // Box2D's normal points from a to b
      c.contacts[size_t(i)] = p;
    }
  }
  return c;
}

}  // namespace

void WorldImpl::dispatchPending() {
  if (dispatching_) return;
  dispatching_ = true;
  std::vector<PendingEvent> events;
  events.swap(pending_);
  for (const PendingEvent& e : events) deliver(e);
  dispatching_ = false;
}

void WorldImpl::deliver(const PendingEvent& e) {
  // Everything the event names is looked up once, before any callback runs.
  Collider2D* a = resolve<Collider2D>(scene, e.a.component);
  Collider2D* b = resolve<Collider2D>(scene, e.b.component);
  if (!a || !b) return;
  Rigidbody2D* ra = resolve<Rigidbody2D>(scene, e.a.rigidbody);
  Rigidbody2D* rb = resolve<Rigidbody2D>(scene, e.b.rigidbody);
  using Kind = PendingEvent::Kind;
  switch (e.kind) {
    case Kind::CollisionEnter:
    case Kind::CollisionExit: {
      bool enter = e.kind == Kind::CollisionEnter;
      Collision2D forA = collisionFor(e, true, *a, *b, ra, rb);
      Collision2D forB = collisionFor(e, false, *b, *a, rb, ra);
      const char* hook = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
      sendToSide(*a, ra, hook, [&](Component& c) {
        enter ? c.OnCollisionEnter2D(forA) : c.OnCollisionExit2D(forA);
      });
      sendToSide(*b, rb, hook, [&](Component& c) {
        enter ? c.OnCollisionEnter2D(forB) : c.OnCollisionExit2D(forB);
      });
      break;
    }
    case Kind::TriggerEnter:
      sendToSide(*a, ra, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(*b); });
      sendToSide(*b, rb, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(*a); });
      break;
    case Kind::TriggerExit:
      sendToSide(*a, ra, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(*b); });
      sendToSide(*b, rb, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(*a); });
      break;
  }
}

}  // namespace vt::physics_detail
