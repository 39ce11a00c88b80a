/*
 * Gives level objects their reactions to hits, contacts and elapsed time. Most handlers act at
 * once, but the sheep and the button set a flag that their Update then acts on each frame; nothing
 * here clears these flags, so the motion goes on once begun. References are tested before use, so
 * an object without an animator, bow or target skips that part.
 */
#include "src/rope/level_objects/reactive_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/animator.h"
#include "src/rope/bow_manager.h"
#include "src/rope/level_objects/swallowed_arrows.h"
#include "src/rope/sound_bridge.h"

namespace vt::rope {

namespace {
constexpr float kBoxLingers = 2;

void setActive(const ObjectRef& o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

void AutoDestroy::Start() {
  destroy(&gameObject(), delay);
}

// --- Sheep ----------------------------------------------------------------------------------

void Sheep::Start() {
  anim = getComponent<Animator>();
  float mirror = transform().localScale().x;
  // The sign follows the mirroring: a speed of 0.1 becomes -0.1 at x scale 1 and stays 0.1 at x
  // scale -1. The size of the scale counts too, so 0.5 halves the speed.
  speed = -speed * mirror;
  if (Tutorial) Tutorial->transform().setLocalScale({mirror, 1, 1});
}

void Sheep::Update() {
  // speed is a distance per frame, taken along the world's x axis whatever the sheep's rotation.
  if (hited) transform().translate({speed, 0, 0}, Space::World);
}

void Sheep::Damage() {
  playSfx(soundSheep);
  hited = true;
  if (anim) anim->setBool("Run", true);
  setActive(Tutorial, false);
}

// --- ArrowTeleport --------------------------------------------------------------------------

void ArrowTeleport::Start() {
  Bow = findObjectOfType<BowManager>();
  anim = getComponent<Animator>();
}

void ArrowTeleport::Damage() {
  // With its circle off, the teleport no longer registers contacts through it after this hit.
  if (auto* circle = getComponent<CircleCollider2D>()) circle->setEnabled(false);
  playSfx(soundTeleport);
  if (Bow) Bow->transform().setPosition(transform().position());
  if (anim) anim->setTrigger("Effect");
}

// --- triggerbutton --------------------------------------------------------------------------

void triggerbutton::OnTriggerEnter2D(Collider2D& other) {
  if (level_objects::isArrow(other.gameObject())) move = true;
}

void triggerbutton::Update() {
  if (!move) return;
  auto slide = [this](const ObjectRef& what, const ObjectRef& to) {
    if (!what || !to) return;
    Transform& t = what->transform();
    // Each frame covers a fixed share of what is left, so the slide slows down near its end: with
    // speeda at 0.1, a gap of 10 becomes 9, then 8.1.
    t.setPosition(lerp(t.position(), to->transform().position(), speeda));
  };
  slide(trigger, triggerendpos);
  slide(bottles, bottlesendpos);
}

// --- switches -------------------------------------------------------------------------------

void activateontrigger::OnTriggerEnter2D(Collider2D&) {
  setActive(a1, true);
  setActive(a2, true);
  setActive(a3, false);
}

void Activatescript::Update() {
  timer += Time::deltaTime();
  // Once the time is up this goes on each frame, so a listed object that is switched off later
  // comes back on.
  if (timer < timerset) return;
  for (const ObjectRef& o : activefor) setActive(o, true);
}

// --- self-removing boxes --------------------------------------------------------------------

void BoxDestroy::OnCollisionEnter2D(const Collision2D& collision) {
  // Only a contact with the ground starts the countdown; the box stays in place and solid until it
  // runs out.
  if (collision.gameObject && collision.gameObject->compareTag("ground"))
    invoke("destritBox", kBoxLingers);
}

void BoxDestroy::destritBox() {
  destroy(&gameObject());
}

void DESTROYONCOLLISION::OnCollisionEnter2D(const Collision2D& collision) {
  // The arrow itself is left alone here; just the object that was struck goes.
  if (collision.gameObject && level_objects::isArrow(*collision.gameObject)) destroy(&gameObject());
}

}  // namespace vt::rope
