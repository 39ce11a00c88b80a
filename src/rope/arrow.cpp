/*
 * Drives an arrow from the bow to its end. Until it has seen a target it casts a short ray ahead
 * on each update; Fire() frees it from the bow, and from then on its rotation follows its
 * velocity. Collisions and triggers take separate paths: a collision ends the flight and reports
 * to the game manager, while cutting a rope lets the arrow fly on. The isFiring flag keeps later
 * collisions from being handled again.
 */
#include "src/rope/arrow.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/victim.h"

namespace vt::rope {

namespace {
constexpr float kLookAheadStart = 1.3f;
constexpr float kLookAheadLength = 2.0f;

// Matches part of the name and is case-sensitive: "rope_12" counts, "Rope" does not.
bool namesRopeOrBottle(const std::string& name) {
  return name.find("rope") != std::string::npos || name.find("bottle") != std::string::npos;
}

// "Marked static in the scene": a collider without a body of its own, or a static body.
bool isStaticBody(const Collision2D& c) {
  return !c.otherRigidbody || c.otherRigidbody->bodyType() == BodyType2D::Static;
}

bool levelKeepsCollider() {
  int level = LevelsHandler_Gibbet::level;
  return level == 49 || level == 50;
}
}  // namespace

int64_t Arrow::identityOf(const GameObject& object) {
  // The generation fills the high 32 bits and the index the low ones: generation 2, index 7 gives
  // 8589934599. An object that reuses an index under a new generation therefore gets a different
  // identity.
  return (int64_t(object.id().generation) << 32) | int64_t(object.id().index);
}

void Arrow::Start() {
  rig = getComponent<Rigidbody2D>();
  if (rig) rig->setKinematic(true);
  // Three seconds after the start, each victim with an animator goes from scared to angry.
  invoke("bootlesToNormal", 3);
}

void Arrow::bootlesToNormal() {
  for (Victim* victim : world().findObjectsOfType<Victim>()) {
    if (!victim->_animator) continue;
    victim->_animator->SetBool("scary", false);
    victim->_animator->SetBool("angry", true);
  }
}

void Arrow::Update() {
  if (isFiring && rig) {
    Vec2 v = rig->velocity();
    // The factor turns radians into degrees: a velocity of (1, 1) gives 45.
    transform().setEulerAngles({0, 0, std::atan2(v.y, v.x) * 57.29578f});
  }
  lookAhead();
}

void Arrow::lookAhead() {
  PhysicsWorld* physics = PhysicsWorld::current();
  // Once a target is held no more rays are cast, so the scared pose is set once and not on every
  // update.
  if (!physics || aimedBottle) return;
  Vec2 forward = transform().right().xy();
  Vec2 origin = transform().position().xy() + forward * kLookAheadStart;
  auto hit = physics->raycast(origin, forward, kLookAheadLength);
  if (!hit || !hit->gameObject || !namesRopeOrBottle(hit->gameObject->name())) return;
  Victim* victim = hit->gameObject->getComponentInParent<Victim>();
  if (!victim || !victim->_animator) return;
  victim->_animator->SetBool("scary", true);
  victim->_animator->SetBool("angry", false);
  aimedBottle = hit->gameObject;
}

void Arrow::Fire(float force) {
  playSfx(fireSound);
  // Must come before the force is added, because a kinematic body does not respond to forces.
  if (rig) rig->setKinematic(false);
  // Detached so that later turns of the bow no longer move the arrow.
  transform().setParent(nullptr, true);
  isFiring = true;
  if (rig) rig->addRelativeForce({force, 1}, ForceMode2D::Force);
}

void Arrow::OnCollisionEnter2D(const Collision2D& collision) {
  if (!isFiring || !collision.gameObject) return;
  GameObject& other = *collision.gameObject;
  bool girl = other.compareTag("Girl");
  bool player = other.compareTag("Player");
  bool animal = other.compareTag("Animal");
  // The solver already answered this contact; bodies the arrow passes keep it flying.
  if ((girl || player || animal) && rig) {
    Vec2 otherVelocity = collision.otherRigidbody ? collision.otherRigidbody->velocity() : Vec2{};
    // Gives back the speed from before the contact: against a body at rest, a relative velocity of
    // (-10, 0) yields (10, 0).
    rig->setVelocity(otherVelocity - collision.relativeVelocity);
  }
  if (girl) {
    switchColliderOff();
  } else if (!animal && !player) {
    other.sendMessage("Damage");
    playSfx(staticSound);
    if (rig) {
      rig->setBodyType(BodyType2D::Dynamic);
      // Takes the arrow out of the physics simulation, so it stays where it struck until
      // DestroyArrow() hides it a second later.
      rig->setSimulated(false);
    }
    invoke("DestroyArrow", 1);
  }
  // The "Damage" message may have destroyed the other object, so that is checked before the arrow
  // is attached to it.
  if (!isStaticBody(collision) && !player && !other.isDestroyed())
    transform().setParent(&other.transform(), true);
  isFiring = false;
  // A girl's hit has switched the collider off already; on levels 49 and 50 other hits leave it
  // on.
  if (!girl && !levelKeepsCollider()) switchColliderOff();
  gibbet::GameManager::ArrowFinish();
}

void Arrow::DestroyArrow() {
  gameObject().setActive(false);
}

void Arrow::ArrowFinishCall() {
  gibbet::GameManager::ArrowFinish();
}

void Arrow::OnTriggerEnter2D(Collider2D& other) {
  GameObject& entered = other.gameObject();
  if (entered.compareTag("Rope")) {
    Transform* parent = entered.transform().parent();
    if (!parent) return;
    int64_t id = identityOf(parent->gameObject());
    // Rope pieces under the same parent share this identity, so touching a second piece sends no
    // second rescue and disables no further hinge.
    if (id == GirlID) return;
    GirlID = id;
    playSfx(ropeSound);
    parent->gameObject().sendMessage("Rescued");
    if (auto* hinge = entered.getComponent<HingeJoint2D>()) hinge->setEnabled(false);
    return;
  }
  entered.sendMessage("Damage");
  if (entered.compareTag("Teleport")) {
    // A teleport area ends the arrow without a collision, so the finish is reported here before
    // the arrow is destroyed.
    gibbet::GameManager::ArrowFinish();
    destroy(&gameObject());
  }
}

void Arrow::switchColliderOff() {
  if (auto* box = getComponent<BoxCollider2D>()) box->setEnabled(false);
}

}  // namespace vt::rope
