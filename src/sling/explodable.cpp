/*
 * Replaces an object with a ring of small physics bodies and applies radial impulses to bodies
 * around a point. shatter() returns the holder of the fragments, and destroying that holder is how
 * they are cleaned up later. The push is independent of shattering and works on the whole current
 * world.
 */
#include "src/sling/explodable.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/core/global.h"

namespace vt::sling {

ObjectRef Explodable::shatter() {
  // The flag makes a second hit in the same frame harmless: a repeated call returns an empty
  // handle and creates no second set.
  if (shattered_ || gameObject().isDestroyed()) return {};
  shattered_ = true;
  GameObject& self = gameObject();
  Vec3 centre = self.transform().position();
  Vec2 inherited;
  if (auto* body = self.getComponent<Rigidbody2D>()) inherited = body->velocity();
  GameObject& holder = world().createObject(self.name() + " fragments");
  holder.setLayer(self.layer());
  // Fragments sit on a small ring around the centre and fly outwards from it; the spread is
  // fixed per piece so a replay shatters the same way.
  for (int i = 0; i < pieces; ++i) {
    // The half step centres each piece in its sector: 6 pieces sit at 30, 90, 150 degrees and so
    // on to 330.
    float angle = 2 * kPi * (float(i) + 0.5f) / float(std::max(pieces, 1));
    Vec2 dir{std::cos(angle), std::sin(angle)};
    GameObject& piece = world().createObject(self.name() + " piece", &holder);
    piece.setTag(fragmentTag);
    piece.setLayer(self.layer());
    // 0.22 * 1.2 puts each centre 0.264 from the middle.
    piece.transform().setPosition(centre + Vec3(dir * (fragmentSize * 1.2f)));
    auto& collider = piece.addComponent<BoxCollider2D>();
    collider.setSize({fragmentSize, fragmentSize});
    auto& body = piece.addComponent<Rigidbody2D>();
    body.setMass(0.05f);
    body.setVelocity(inherited + dir * 1.5f);
  }
  // Destroyed last, because the name, layer, position and velocity are all read from it above.
  vt::destroy(&self);
  return ObjectRef(&holder);
}

void Explodable::deleteFragments(const ObjectRef& holder) {
  if (GameObject* h = holder.get()) vt::destroy(h);
}

void Explodable::pushBodiesFrom(Vec2 point, float radius, float force) {
  World* world = World::current();
  if (!world || radius <= 0) return;
  for (Rigidbody2D* body : world->findObjectsOfType<Rigidbody2D>()) {
    if (body->isDestroyed() || body->bodyType() != BodyType2D::Dynamic) continue;
    Vec2 offset = body->position() - point;
    float d = offset.length();
    if (d > radius) continue;
    // A body right at the point has no direction of its own, so it is pushed straight up and the
    // division by zero is avoided.
    Vec2 dir = d > 1e-4f ? offset / d : Vec2{0, 1};
    // Linear falloff: with radius 3 and force 2, a body 1.5 away gets an impulse of 1 and one at
    // the edge gets 0.
    body->addForce(dir * (force * (1 - d / radius)), ForceMode2D::Impulse);
  }
}

void Explodable::pushFromHere() {
  pushBodiesFrom(transform().position().xy(), explosionRadius, explosionForce);
}

void clearBrokenFragments() {
  for (const ObjectRef& holder : Global::brokenBotList) Explodable::deleteFragments(holder);
}

}  // namespace vt::sling
