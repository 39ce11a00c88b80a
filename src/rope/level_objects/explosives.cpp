/*
 * Turns hits on a crate into a single blast, which then pushes bodies with a growing circle.
 * Collisions set the crate off at once, while Damage() raises a flag that settle() acts on in the
 * next FixedUpdate or LateUpdate, whichever comes first. The blast waits out its timer in Update;
 * until then its physics steps and overlaps do nothing.
 */
#include "src/rope/level_objects/explosives.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/sprite_bridge.h"

namespace vt::rope {

// --- TNTBomb --------------------------------------------------------------------------------

void TNTBomb::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (other && level_objects::isArrow(*other)) {
    destroy(other);
    Explode();
    return;
  }
  if (collision.relativeVelocity.length() >= kKnockSpeed) Explode();
}

void TNTBomb::OnTriggerEnter2D(Collider2D& other) {
  if (level_objects::isArrow(other.gameObject())) swallowed_.add(other.gameObject());
}

void TNTBomb::FixedUpdate() {
  settle();
}

void TNTBomb::LateUpdate() {
  settle();
}

void TNTBomb::settle() {
  if (damaged_)
    Explode();
  else
    swallowed_.flush();
}

void TNTBomb::Explode() {
  if (gameObject().isDestroyed()) return;  // one blast, however many hits arrive at once
  // settle() skips its own flush once the crate is damaged, so the arrows gathered until then are
  // dealt with here.
  swallowed_.flush();
  playSfx(soundExplosion);
  setSpriteShown(gameObject(), false);
  instantiate(ExplosionFX, transform().position(), Quat::identity(), nullptr);
  destroy(&gameObject());
}

// --- Explosion2D ----------------------------------------------------------------------------

void Explosion2D::Start() {
  auto* circle = getComponent<CircleCollider2D>();
  if (!circle) {
    // A circle made here becomes a trigger; one that was already there keeps its own settings.
    circle = &gameObject().addComponent<CircleCollider2D>();
    circle->setTrigger(true);
  }
  explosion_radius = circle;
}

void Explosion2D::Update() {
  explosionTimer -= Time::deltaTime();
  if (explosionTimer < 0) exploded = true;
}

void Explosion2D::FixedUpdate() {
  if (!exploded) return;
  // From 0, at rate 1 and size 2, the radius goes to 1, then 2, and the third step ends the
  // growth.
  if (current_radius < explosionSize) {
    current_radius += explosionRate;
  } else {
    setEnabled(false);  // full size: no more growth, and later overlaps push nothing
    explosionForce = 0;
  }
  if (explosion_radius) explosion_radius->setRadius(current_radius);
}

void Explosion2D::OnTriggerEnter2D(Collider2D& other) {
  if (!exploded) return;
  auto* body = other.gameObject().getComponent<Rigidbody2D>();
  if (!body) return;
  Vec2 d = other.gameObject().transform().position().xy() - transform().position().xy();
  // The offset isn't normalised: with the default values a body 1 unit to the right gets a force
  // of 1000 along x, one 2 units away 2000.
  Vec2 f = d * explosionForce;
  body->addForce({explodeX * f.x, explodeY * f.y});
}

}  // namespace vt::rope
