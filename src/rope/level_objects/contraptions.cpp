/*
 * Moves scenery and machines, each component working on its own: Start fixes a time, speed or
 * direction, and Update applies it. Bottles, windmills and wheels scale their motion by frame
 * time, whereas Cloud and FOLLOW take a fixed step per frame, so their pace depends on the frame
 * rate. boxFall and swingscript only adjust a rigid body and leave the motion to physics.
 */
#include "src/rope/level_objects/contraptions.h"

#include <algorithm>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/random_stream.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer2d.h"
#include "src/core/global_value.h"
#include "src/rope/level_objects/level_rules.h"

namespace vt::rope {

namespace {
constexpr float kCloudWrapX = 7;
constexpr float kWheelSpeed = 180;
constexpr float kFollowStep = 0.03f;

std::minstd_rand& cloudDice() {
  // All clouds draw from this one stream, so the speed each gets depends on the order in which
  // they start.
  static RandomStream stream{17};  // seeded from the run: replays see the same skies
  return stream.engine();
}

bool seenByACamera(const GameObject& object) {
  // One visible renderer is enough; an object without renderers counts as unseen.
  for (Renderer2D* r : object.getComponentsInChildren<Renderer2D>())
    if (r->isVisible()) return true;
  return false;
}
}  // namespace

// --- Cloud ----------------------------------------------------------------------------------

void Cloud::Start() {
  // The distribution needs its lower bound first, so limits entered in reverse order are swapped
  // here.
  float lo = std::min(speedMin, speedMax), hi = std::max(speedMin, speedMax);
  speed = -std::uniform_real_distribution<float>(lo, hi)(cloudDice());
  seen_ = seenByACamera(gameObject());
}

void Cloud::Update() {
  transform().translate({speed, 0, 0}, Space::Self);
  bool seen = seenByACamera(gameObject());
  // Only the change from seen to unseen wraps the cloud. Testing for unseen alone would put it
  // back at the wrap position every frame while it is out of view, and it could never drift in.
  if (seen_ && !seen) {
    Vec3 p = transform().position();
    transform().setPosition({kCloudWrapX, p.y, p.z});
  }
  seen_ = seen;
}

// --- moveToRight ----------------------------------------------------------------------------

void moveToRight::Start() {
  time = Time::time();
  // The target is read once, so moving it later has no effect. Its local position is applied to
  // the bottles' local positions, so they match on screen only under equivalent parents. Without a
  // target the bottles head for their local origin.
  posB = targetPosObj ? targetPosObj->transform().localPosition() : Vec3{};
  nextPosition = posB;
}

void moveToRight::Update() {
  const ObjectRef* bottles[] = {&bottle1, &bottle2, &bottle3, &bottle4};
  float since = Time::time() - time;
  for (size_t i = 0; i < kDelays.size(); ++i) {
    GameObject* bottle = bottles[i]->get();
    // Bottles that have set off keep moving alongside later ones: 11 s after the start, the first
    // two are under way.
    if (!bottle || since <= kDelays[i]) continue;
    Transform& t = bottle->transform();
    t.setLocalPosition(moveTowards(t.localPosition(), nextPosition, speed * Time::deltaTime()));
  }
}

// --- boxFall --------------------------------------------------------------------------------

void boxFall::Start() {
  time = Time::time();
}

void boxFall::Update() {
  const ObjectRef* boxes[] = {&box1, &box2, &box3, &box4, &box5, &box6, &box7};
  for (size_t i = 0; i < kDelays.size(); ++i) {
    if (Time::time() <= time + kDelays[i]) continue;
    // Gravity is set again every frame once the delay has passed, so a different scale set
    // elsewhere would not last.
    if (GameObject* box = boxes[i]->get())
      if (auto* body = box->getComponent<Rigidbody2D>()) body->setGravityScale(1);
  }
}

// --- WindMill -------------------------------------------------------------------------------

void WindMill::Start() {
  // Flipping the sign once here lets Update ignore the direction: 40 becomes -40.
  if (!DirectRight) speed = -speed;
}

void WindMill::Update() {
  transform().rotate({0, 0, speed * Time::deltaTime()});
}

// --- RotateWheel ----------------------------------------------------------------------------

void RotateWheel::Start() {
  // This one wheel starts in the opposite direction; Update may still change it at the limits.
  if (GlobalValue::Gibbets_CurrentLevel == 37 && name() == "L37wheel2") reverse = true;
}

void RotateWheel::Update() {
  float step = kWheelSpeed * Time::deltaTime();
  // A frame of 0.02 s turns the wheel by 3.6 degrees, counter-clockwise when reversed.
  transform().rotate({0, 0, reverse ? step : -step});
  if (!ObjectPosition) return;
  float x = ObjectPosition->transform().position().x;
  auto limits = level_objects::wheelLimits(GlobalValue::Gibbets_CurrentLevel, name());
  // Between the limits neither test applies, so the wheel keeps its direction until the object
  // passes the opposite one.
  if (x > limits.upper) reverse = true;
  if (x < limits.lower) reverse = false;
}

// --- swingscript ----------------------------------------------------------------------------

void swingscript::Start() {
  body2d = getComponent<Rigidbody2D>();
  // This first push is needed because Update only speeds up a swing that is already turning.
  if (body2d) body2d->setAngularVelocity(velocityThreshold);
}

void swingscript::Update() {
  if (!body2d) return;
  float z = transform().rotation().z;
  float w = body2d->angularVelocity();
  // The push applies only while the swing moves away from the middle, with z and w of the same
  // sign. With a threshold of 100, a speed of 60 is raised to 100 and 120 is left alone.
  if (z > 0 && z < rightPushRange && w > 0 && w < velocityThreshold) {
    body2d->setAngularVelocity(velocityThreshold);
    return;
  }
  if (z < 0 && z > leftPushRange && w < 0 && w > -velocityThreshold)
    body2d->setAngularVelocity(-velocityThreshold);
}

// --- FOLLOW ---------------------------------------------------------------------------------

void FOLLOW::Update() {
  if (!targ) return;
  Vec3 to = targ->transform().position();
  // With speed 2 the step is 0.06 units per frame.
  transform().setPosition(moveTowards(transform().position(), to, speed * kFollowStep));
}

}  // namespace vt::rope
