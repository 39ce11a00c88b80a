/*
 * Moves a creature back and forth between two points at a fixed speed, turning when it gets close
 * to its goal. Damage stops the patrol at once, and a short delay later gravity takes over.
 */
#include "src/rope/bird.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "src/rope/sound_bridge.h"

namespace vt::gibbet {

void Bird::FixedUpdate() {
  if (isDead) return;
  GameObject* target = MoveRight ? pos2.get() : pos1.get();
  // A negative x scale mirrors the sprite to face left.
  transform().setLocalScale({MoveRight ? 1.0f : -1.0f, 1, 1});
  if (!target) return;
  Vec3 goal = target->transform().position();
  Vec3 next = moveTowards(transform().position(), goal, speed * Time::deltaTime());
  transform().setPosition(next);
  // Turns within 0.1 of the goal, so an exact arrival is not needed.
  if (distance(next, goal) < 0.1f) MoveRight = !MoveRight;
}

void Bird::Damage() {
  rope::playSfx(deadSound);
  isDead = true;
  if (auto* collider = getComponent<CircleCollider2D>()) collider->setEnabled(false);
  if (auto* animator = getComponent<Animator>()) animator->setEnabled(false);
  startCoroutine(Wait(0.1f));
}

Co Bird::Wait(float time) {
  co_await WaitForSeconds{time};
  // The fall needs gravity only; the component can then switch itself off.
  if (auto* body = getComponent<Rigidbody2D>()) body->setGravityScale(1);
  setEnabled(false);
}

}  // namespace vt::gibbet
