/*
 * Turns collisions, taps and trigger entries into damage, shattering or removal. Brick tracks
 * health and breaks at once, while two other classes delay the break through an invoke by method
 * name, so those names must match. Fragment roots put in Global::brokenBotList can be cleared
 * later; pieces broken elsewhere here are not recorded.
 */
#include "src/sling/blocks.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sprite_shatter.h"
#include "engine/render/sprite_target.h"
#include "src/core/global.h"
#include "src/sling/camera_view.h"
#include "src/sling/shattering.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {

void Brick::Awake() {
  if (!audioSource) audioSource = &gameObject();
  // Health must have its full value before Awake, since the cracked look is measured against this
  // copy.
  startHealth_ = health;
}

void Brick::OnCollisionEnter2D(const Collision2D& collision) {
  Rigidbody2D* other = collision.otherRigidbody;
  if (!other || other->isDestroyed() || gameObject().isDestroyed()) return;
  // Ten points per unit of speed. With the default 70 health, a hit at speed 4 leaves 30, which is
  // under half and shows the crack; a hit at 7 destroys the block.
  float damage = other->velocity().length() * 10;
  if (damage > 10)
    if (GameObject* source = audioSource.get()) sound::playOwnIfOn(*source);
  health -= damage;
  if (health <= 0) {
    SpriteShatter* pieces = getComponent<SpriteShatter>();
    // Shattering happens once, and the root is listed only when the fragments are valid.
    if (pieces && !pieces->exploded()) {
      pieces->explode();
      if (pieces->fragments().valid())
        Global::brokenBotList.emplace_back(pieces->fragments().root());
    }
    vt::destroy(&gameObject());
    return;
  }
  if (crackedSprite.valid() && health <= startHealth_ / 2)
    if (auto* look = getComponent<SpriteTarget>()) look->showSprite(crackedSprite);
}

void BrickBreak::OnCollisionEnter2D(const Collision2D& collision) {
  // This class does not look up _explodable itself; it must be set from outside, and while it is
  // empty hits do nothing.
  if (collision.gameObject && collision.gameObject->compareTag("Brick") && _explodable)
    invoke("explodebottle", 0.5f);
}

void BrickBreak::explodebottle() {
  // An empty result means there are no fragments to list.
  ObjectRef fragments = shatterAt(_explodable.get(), transform().position().xy());
  if (fragments) Global::brokenBotList.push_back(fragments);
}

void BreakBrick::Start() {
  _explodable = getComponent<SpriteShatter>();
}

void BreakBrick::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->compareTag("Bird") && _explodable)
    invoke("explodebottle", 0.5f);
}

void BreakBrick::explodebottle() {
  shatterAt(_explodable.get(), transform().position().xy());
}

void IgnoreCollisions::Start() {
  _explodable = getComponent<SpriteShatter>();
  if (PhysicsWorld* physics = PhysicsWorld::current()) {
    // The setting applies to whole layers, so other objects on this object's layer are affected as
    // well.
    physics->ignoreLayerCollision(gameObject().layer(), ignoreLayer, true);
    physics->ignoreLayerCollision(gameObject().layer(), gameObject().layer(), true);
  }
}

void IgnoreCollisions::shatterNow() {
  // Neither pushes other bodies nor keeps the fragments for clearing.
  if (SpriteShatter* shatterer = _explodable.get()) shatterer->explode();
}

void IgnoreCollisions::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->compareTag("Bird")) shatterNow();
}

// A tap: the press lands on one of the object's colliders.
void IgnoreCollisions::Update() {
  // A press that the interface has taken must not also break a piece behind it.
  if (!Input::getMouseButtonDown(0) || Input::isPressTakenByUI()) return;
  Vec2 at = view::screenToWorldPoint(Input::mousePosition()).xy();
  for (Collider2D* c : gameObject().getComponents<Collider2D>())
    if (c->overlapPoint(at)) {
      shatterNow();
      // Stops at the first collider hit, so overlapping colliders give one shatter per press.
      return;
    }
}

void Destroyer::OnTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  // Objects with other tags pass through untouched.
  if (o.compareTag("Bird") || o.compareTag("Pig") || o.compareTag("Brick")) vt::destroy(&o);
}

}  // namespace vt::sling
