/*
 * Answers Damage() by closing the helper, making its arrows at once and firing them from a
 * coroutine after a short wait. The arrows are kept in obj and obj2 in between, so the coroutine
 * finds them again when it resumes. Incoming arrows are gathered on trigger contact and flushed in
 * the next FixedUpdate or LateUpdate, or earlier by closeUp(). Turning runs separately in Update
 * and, for single helpers, depends on the current level.
 */
#include "src/rope/level_objects/helper_bows.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "src/rope/arrow.h"
#include "src/rope/level_objects/level_rules.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sprite_bridge.h"

namespace vt::rope {

namespace {
constexpr float kFireDelay = 0.05f;
constexpr float kRearmSeconds = 2;

int currentLevel() {
  return LevelsHandler_Gibbet::level;
}

void turnAboutZ(Transform& t, float degrees) {
  t.rotate({0, 0, degrees});
}
}  // namespace

// --- shared ---------------------------------------------------------------------------------

void HelperBow::OnTriggerEnter2D(Collider2D& other) {
  if (level_objects::isArrow(other.gameObject())) swallowed_.add(other.gameObject());
}

void HelperBow::FixedUpdate() {
  swallowed_.flush();
}

void HelperBow::LateUpdate() {
  swallowed_.flush();
}

void HelperBow::closeUp(bool spriteShown) {
  swallowed_.flush();
  if (auto* circle = getComponent<CircleCollider2D>()) circle->setEnabled(false);
  setSpriteShown(gameObject(), spriteShown);
}

GameObject* HelperBow::makeArrow(Vec3 scale) {
  GameObject* made =
      instantiate(arrow, transform().position(), transform().localRotation(), nullptr);
  if (made) made->transform().setLocalScale(scale);
  return made;
}

void HelperBow::fireArrow(GameObject* arrowObject, float force) {
  if (!arrowObject) return;
  if (auto* a = arrowObject->getComponent<Arrow>())
    a->Fire(force);
  else
    arrowObject->sendMessage("Fire", force);
}

void HelperBow::invertBoxCollider(GameObject* arrowObject) {
  if (!arrowObject) return;
  // This toggles rather than sets: single helpers call it once before the wait and once after the
  // shot, which brings the box back to the state it had in the template.
  if (auto* box = arrowObject->getComponent<BoxCollider2D>()) box->setEnabled(!box->enabled());
}

void HelperBow::spinOn() {
  turnAboutZ(transform(), speedRotate * Time::deltaTime());
}

// --- single helpers -------------------------------------------------------------------------

void SingleHelperBow::Start() {
  int level = currentLevel();
  // The table can switch turning on but not off; a helper with rotate already set keeps turning at
  // other levels too.
  if (level_objects::helperTurnsAt(level)) rotate = true;
  RotateTime = level_objects::helperSwingPeriod(level, RotateTime);
}

void SingleHelperBow::Update() {
  turn();
}

void SingleHelperBow::turn() {
  if (!rotate) return;
  if (!level_objects::helperSwingsAt(currentLevel())) {
    spinOn();
    return;
  }
  float dt = Time::deltaTime();
  timer1 += dt;
  // The first leg lasts a full period, so the swing runs from the starting heading to one side and
  // back, not evenly around it. At 25°/s, 3.3 s give about 82.5°.
  if (timer1 >= RotateTime) {
    timer1 = 0;
    reverse = !reverse;
  }
  float step = level_objects::kSwingSpeed * dt;
  turnAboutZ(transform(), reverse ? -step : step);
}

void ArrowHelper::Damage() {
  closeUp(false);
  // The new arrow appears at the helper's own position, where closeUp() has already switched the
  // circle off.
  obj = makeArrow(level_objects::singleHelperArrowScale(currentLevel()));
  invertBoxCollider(obj.get());
  startCoroutine(WaitAndFire(kFireDelay));
}

Co ArrowHelper::WaitAndFire(float time) {
  co_await WaitForSeconds{time};
  fireArrow(obj.get(), fireForce);
  invertBoxCollider(obj.get());
  // The helper must last until here, since the coroutine reads its obj and fireForce after the
  // wait.
  destroy(&gameObject());
}

void ARROWHELPERNOTDESTROY::Update() {
  if (collideractive) timerr += Time::deltaTime();
  // timerr stops growing once re-armed but stays at 2 or more, so the circle is switched on again
  // each frame until the next hit.
  if (timerr >= kRearmSeconds) {
    if (auto* circle = getComponent<CircleCollider2D>()) circle->setEnabled(true);
    collideractive = false;
  }
  turn();
}

void ARROWHELPERNOTDESTROY::Damage() {
  collideractive = false;
  // Without this reset the next Update could reopen the circle that closeUp() is about to switch
  // off.
  timerr = 0;
  closeUp(true);
  obj = makeArrow(level_objects::singleHelperArrowScale(currentLevel()));
  invertBoxCollider(obj.get());
  startCoroutine(WaitAndFire(kFireDelay));
}

Co ARROWHELPERNOTDESTROY::WaitAndFire(float time) {
  co_await WaitForSeconds{time};
  fireArrow(obj.get(), fireForce);
  invertBoxCollider(obj.get());
  collideractive = true;
}

// --- double helper --------------------------------------------------------------------------

void ArrowHelper2::Update() {
  // Double helpers obey rotate alone; the level tables for turning and swinging play no part.
  if (rotate) spinOn();
}

void ArrowHelper2::Damage() {
  closeUp(false);
  Vec3 scale = level_objects::doubleHelperArrowScale(currentLevel());
  obj = makeArrow(scale);
  obj2 = makeArrow(scale);
  // Both arrows start with the same heading, so half a turn makes the second fly the opposite way.
  if (obj2) turnAboutZ(obj2->transform(), 180);
  startCoroutine(WaitAndFire(kFireDelay));
}

Co ArrowHelper2::WaitAndFire(float time) {
  co_await WaitForSeconds{time};
  fireArrow(obj.get(), fireForce);
  fireArrow(obj2.get(), fireForce);
  destroy(&gameObject());
}

}  // namespace vt::rope
