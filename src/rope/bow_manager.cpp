/*
 * Turns a pointer drag into a bow shot. A press records the start point, each update of the drag
 * aims the bow and redraws a dotted flight preview, and the release clears the preview and fires.
 * Fire() uses the distance and angle that the last drag() stored, spends one arrow and schedules
 * the next. Input is ignored unless the game is playing with arrows left; in that idle state a
 * granted reward refills them.
 */
#include "src/rope/bow_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "engine/services/analytics.h"
#include "src/rope/gad_script.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sprite_bridge.h"

namespace vt::rope {

namespace {
using gibbet::GameManager;
constexpr float kRadToDeg = 57.29578f;
constexpr float kNextArrowDelay = 0.2f;
constexpr int kRewardArrows = 3;

bool playingWithArrows() {
  return GameManager::CurrentState() == GameManager::GameState::Playing &&
         GameManager::arrowCurrent() > 0;
}
}  // namespace

void BowManager::Start() {
  SpawnArrow();
  // The direction marker is hidden on levels above 0.
  if (LevelsHandler_Gibbet::level > 0 && ArrowDirection) ArrowDirection->setActive(false);
}

void BowManager::Update() {
  if (!playingWithArrows()) {
    if (GAdScript::GiveReward) {
      GameManager::setArrowCurrent(kRewardArrows);
      // Cleared on use, so one reward refills the arrows once.
      GAdScript::GiveReward = false;
      SpawnArrow();
    }
    return;
  }
  if (Input::getMouseButtonDown(0)) press();
  // Handled before the drag, so the update that sees the release does not rebuild the preview that
  // release() has just removed.
  if (Input::getMouseButtonUp(0)) release();
  if (isDragging) drag();
}

Vec2 BowManager::normalisedPointer() const {
  Vec3 p = Input::mousePosition();
  // Dividing by the screen size makes a drag across a given share of the screen count the same at
  // any resolution.
  return {p.x / float(Screen::width()), p.y / float(Screen::height())};
}

void BowManager::press() {
  // Remembered until the release, so a press that began on the interface does not fire when it
  // ends.
  pressOnUi_ = Input::isPressTakenByUI();
  if (pressOnUi_) return;
  isDragging = true;
  pos1 = normalisedPointer();
}

void BowManager::release() {
  if (pressOnUi_) {
    pressOnUi_ = false;
    return;
  }
  startCoroutine(bowStringEfx());
  isDragging = false;
  if (trajParent) destroy(trajParent.get());
  trajParent = nullptr;
  trajectoryPoints.clear();
  // Lets the next drag build a fresh set of dots.
  trajgenerated = false;
  if (ArrowDirection) ArrowDirection->transform().setLocalScale({0, 1, 1});
  Fire();
}

void BowManager::drag() {
  pos2 = normalisedPointer();
  distance = (pos2 - pos1).length();
  // Aims from the pointer back to the press point, like pulling a string: pressing at (0.5, 0.5)
  // and dragging to (0.3, 0.5) gives 0 degrees, a shot to the right.
  float angle = std::atan2(pos1.y - pos2.y, pos1.x - pos2.x) * kRadToDeg;
  Vec2 v = GetForceFrom(pos1, pos2);
  velocityarrow = {v.x, v.y, 0};
  transform().setEulerAngles({0, 0, angle});
  Angel = {0, 0, angle};
  Angle = angle;
  if (ArrowPoint)
    ArrowPoint->transform().setLocalPosition({mathf::clamp(-3 * distance - 1, -4, -1), 0, 0});
  trajGen();
  setTrajectoryPoints(transform().position(), velocityarrow);
  if (ArrowDirection)
    ArrowDirection->transform().setLocalScale({mathf::clamp(distance, 0, 0.3f) * 10, 5, 1});
}

void BowManager::SpawnArrow() {
  Placement placement;
  placement.parent = ArrowSpawnPoint.get();
  arrow = instantiate(Arrow, placement);
}

void BowManager::Fire() {
  if (GameManager::arrowCurrent() <= 0) return;
  GameManager::setArrowCurrent(GameManager::arrowCurrent() - 1);
  // Pulls beyond 0.2 add no force: with an arrowForce of 1000, a pull of 0.1 gives 100 and one of
  // 0.5 gives 200.
  float force = mathf::clamp(distance, 0, 0.2f) * arrowForce;
  Force = force;
  if (LevelsHandler_Gibbet::level == 1) {
    forceRange = forceBucket(force);
    ArrowAngle = angleBucket(Angle, ArrowAngle);
    Analytics::send("Level1Force&Angle", {{"Force&Angle", forceRange + "_" + ArrowAngle}});
  }
  if (arrow) arrow->sendMessage("Fire", force);
  // The count is already reduced here, so the last arrow schedules no successor.
  if (GameManager::arrowCurrent() > 0) startCoroutine(CreateNextArrow(kNextArrowDelay));
}

std::string BowManager::forceBucket(float force) {
  // Upper bounds are exclusive: 100 falls in "<200", and exactly 500 falls in ">500".
  if (force < 100) return "<100";
  if (force < 200) return "<200";
  if (force < 300) return "<300";
  if (force < 400) return "<400";
  if (force < 500) return "<500";
  return ">500";
}

std::string BowManager::angleBucket(float angle, const std::string& previous) {
  // Angles from drag() run from -180 to 180, so a downward shot, or a level one to the right at 0,
  // keeps the previous label.
  if (angle <= 0) return previous;
  if (angle < 10) return "0 - 10";
  if (angle < 15) return "10-15";
  if (angle < 20) return "15-20";
  if (angle < 25) return "20-25";
  if (angle < 35) return "25-35";
  if (angle < 90) return "35-90";
  if (angle < 270) return "90-270";
  if (angle < 315) return "270-315";
  if (angle < 360) return "315-360";
  return previous;
}

void BowManager::trajGen() {
  // drag() calls this on each update, but the dots are created once per drag.
  if (trajgenerated) return;
  GameObject& container = world().createObject("trajParent", &gameObject());
  container.transform().setPosition({0, 0, 0});
  trajParent = &container;
  trajectoryPoints.clear();
  for (int i = 0; i < numOfTrajectoryPoints; ++i) {
    GameObject* dot = instantiate(TrajectoryPointPrefeb);
    if (dot) {
      setSpriteShown(*dot, false);
      dot->transform().setParent(&container.transform(), true);
    }
    // A dot that could not be created still takes its slot as an empty reference, which
    // setTrajectoryPoints() skips.
    trajectoryPoints.insert(trajectoryPoints.begin() + i, ObjectRef(dot));
  }
  trajgenerated = true;
}

void BowManager::setTrajectoryPoints(Vec3 start, Vec3 v) {
  if (!trajParent) return;
  float speed = std::sqrt(v.x * v.x + v.y * v.y);
  float a = std::atan2(v.y, v.x);
  PhysicsWorld* physics = PhysicsWorld::current();
  // The two gravity values have separate uses: g2 bends the path of the dots, g3 only tilts each
  // dot along it.
  float g2 = physics ? physics->gravity().length() : 9.81f;
  float g3 = physics ? physics->gravity3DMagnitude() : 9.81f;
  float h = hintperimeter;
  for (size_t i = 0; i < trajectoryPoints.size(); ++i) {
    GameObject* dot = trajectoryPoints[i].get();
    if (!dot) continue;
    // Dots are 0.01 seconds of flight apart, starting at 0.001; the tenth stands at 0.091.
    float t = 0.001f + 0.01f * float(i);
    float dx = speed * t * std::cos(a);
    // The usual throw formula: rise at constant speed minus half of gravity times time squared.
    float dy = speed * t * std::sin(a) - 0.5f * g2 * t * t;
    pos = {start.x + dx, start.y + dy, 2};
    dot->transform().setPosition(pos);
    dot->transform().setLocalScale({0.35f, 0.35f, 0.35f});
    setSpriteShown(*dot, true);
    bool inside = std::fabs(dx) <= h && std::fabs(dy) <= h;
    // Dots beyond hintperimeter on either axis get alpha 0, so they are there but cannot be seen.
    setSpriteColor(*dot, inside ? Color{194, 0, 0, 255} : Color{1, 1, 1, 0});
    dot->transform().setEulerAngles({0, 0, std::atan2(v.y - t * g3, v.x) * kRadToDeg});
  }
}

Vec2 BowManager::GetForceFrom(Vec2 from, Vec2 to) {
  // Not clamped, unlike the force in Fire(): a pull of 0.2 previews a speed of 20 and one of 0.3 a
  // speed of 30, so the preview grows after the shot has reached full force.
  return (from - to) * 100;
}

Co BowManager::CreateNextArrow(float time) {
  co_await WaitForSeconds{time};
  SpawnArrow();
}

Co BowManager::bowStringEfx() {
  if (ArrowPoint) ArrowPoint->transform().setLocalPosition({-0.5f, 0, 0});
  // Real-time waits ignore the time scale, so the string finishes its swing even while game time
  // is stopped. It goes from -0.5 past rest to -1.25 and settles at -1 after about 0.035 seconds.
  co_await WaitForSecondsRealtime{0.025f};
  if (ArrowPoint) ArrowPoint->transform().setLocalPosition({-1.25f, 0, 0});
  co_await WaitForSecondsRealtime{0.01f};
  if (ArrowPoint) ArrowPoint->transform().setLocalPosition({-1, 0, 0});
}

}  // namespace vt::rope
