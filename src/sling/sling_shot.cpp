/*
 * Runs the slingshot as a state machine stepped once per Update. Idle holds the ball at its
 * waiting place until a press starts UserPulling, which moves the ball, bends the base and draws
 * the preview while the button is held. Letting go either throws, entering BirdFlying, or puts the
 * ball back in Idle. Update never leaves BirdFlying by itself; InitializeBird is what returns the
 * state to Idle. Preview and throw share pressRest, the rest point fixed at the press, so both
 * measure the same pull.
 */
#include "src/sling/sling_shot.h"
#include "engine/core/saturating.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sprite_shatter.h"
#include "engine/tween/tween.h"
#include "src/core/global.h"
#include "src/sling/bird.h"
#include "src/sling/camera_view.h"
#include "src/sling/game_manager.h"
#include "src/sling/presentation.h"
#include "src/sling/shattering.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {
namespace {

// A handle, not a pointer: once the scene is gone it reads empty instead of dangling.
Ref<SlingShot> gCurrent;

// An empty handle reads as the world origin, so callers need no null check but do get a
// real-looking position.
Vec3 positionOf(const ObjectRef& node) {
  GameObject* o = node.get();
  return o ? o->transform().position() : Vec3{};
}

void setRadius(GameObject* ball, float radius) {
  if (!ball) return;
  if (auto* collider = ball->getComponent<CircleCollider2D>()) collider->setRadius(radius);
}

// Without a physics world the preview still curves, using ordinary downward gravity.
Vec2 gravity() {
  PhysicsWorld* physics = PhysicsWorld::current();
  return physics ? physics->gravity() : Vec2{0, -9.81f};
}

// Every node of the hierarchy, the object itself first, depth first.
void collectNodes(GameObject& root, std::vector<ObjectRef>& out) {
  out.emplace_back(&root);
  for (Transform* child : root.transform().children()) collectNodes(child->gameObject(), out);
}

}  // namespace

SlingShot* SlingShot::current() {
  return gCurrent.get();
}

SlingShot::Subscription SlingShot::addBirdThrown(BirdThrown handler) {
  // Ids only count up, so a subscription that was already removed can't match a later handler.
  int id = nextHandlerId_++;
  handlers_.emplace_back(id, std::move(handler));
  return {id};
}

void SlingShot::removeBirdThrown(Subscription subscription) {
  std::erase_if(handlers_, [&](const auto& h) { return h.first == subscription.id; });
}

// Starts a round's slingshot: the bottle and throw counts go back to 0 here, and the base's x and
// rotation are recorded before any pull has leaned it. bendSlingShot compares against that x, and
// SetBaseToNormal returns to that rotation.
void SlingShot::Awake() {
  gCurrent = this;
  Global::count = 0;
  Global::birdCount = 0;
  ribbonPullSoundPlayed = false;
  look::setLineSortingLayer(trajectoryLineRenderer.get(), "Foreground");
  slingShootState = SlingshotState::Idle;
  recomputeRest();
  if (GameObject* base = slingbase.get()) {
    xOrigin = base->transform().position().x;
    myQuaternion = base->transform().rotation();
  }
}

// Refreshes only the fixed end of each band, index 0; index 1 belongs to
// DisplaySlingshootLineRenderers. The rest point is the midpoint of the two ends: (-1, 2) and (0,
// 2) give (-0.5, 2, 0).
void SlingShot::recomputeRest() {
  Vec3 left = positionOf(leftSlingShootOrigin), right = positionOf(rightSlingShootOrigin);
  band1Points[0] = left;
  band2Points[0] = right;
  look::setLinePoints(slingShootLineRenderer1.get(), band1Points);
  look::setLinePoints(slingShootLineRenderer2.get(), band2Points);
  slingShootMiddleVector = {(left.x + right.x) / 2, (left.y + right.y) / 2, 0};
}

Vec3 SlingShot::pointerWorld() const {
  Vec3 p = view::screenToWorldPoint(Input::mousePosition());
  // Flattened to z 0 so the camera's depth doesn't enter the pull's length.
  p.z = 0;
  return p;
}

void SlingShot::Update() {
  switch (slingShootState) {
    case SlingshotState::BirdFlying:
      SetBaseToNormal();
      break;
    case SlingshotState::UserPulling:
      stepPulling();
      break;
    case SlingshotState::Idle:
      stepIdle();
      break;
  }
}

void SlingShot::stepPulling() {
  SetSlingshotLinerenderersActive(true);
  if (Input::touchCount() > 0) {
    Touch touch = Input::getTouch(0);
    // The deltaTime test also guards the division below.
    if (touch.phase == TouchPhase::Moved && touch.deltaTime > 0) {
      float speed = touch.deltaPosition.length() / touch.deltaTime;
      SoundBank* bank = soundBank();
      // The flag stays set until ThrowBird clears it, so moving fast back and forth doesn't
      // restart the sound.
      if (speed > kPullSoundSpeed && !ribbonPullSoundPlayed && sound::isOn() && bank) {
        bank->setPitch("SlingPull", kPullSoundPitch);
        bank->play("SlingPull");
        ribbonPullSoundPlayed = true;
      }
    }
  }
  // Bands and lean use the place the ball took on the previous frame, since the ball is moved
  // further down.
  DisplaySlingshootLineRenderers();
  bendSlingShot();
  GameObject* ball = birdToThrow.get();
  if (Input::getMouseButton(0)) {
    Vec3 rest = pressRest;
    // With anywhere-drag the ball follows the pointer's movement, not its place: a press at (3, 1)
    // dragged to (2, 0.5) puts the ball at rest + (-1, -0.5). Otherwise the ball goes to the
    // pointer itself.
    Vec3 p = anyWhereDragEnabled ? rest + (pointerWorld() - startLocation) : pointerWorld();
    p.z = 0;
    Vec3 offset = p - rest;
    // A longer pull keeps its direction but stops on the circle of radius kMaxPull: an offset of
    // (3, 4) beyond the limit becomes (0.6, 0.8) * kMaxPull.
    Vec3 place = offset.length() <= kMaxPull ? p : rest + offset.normalized() * kMaxPull;
    if (ball) ball->transform().setPosition(place);
    DisplayTrajectoryLineRenderer(ball ? distance(rest, ball->transform().position()) : 0);
    return;
  }
  // Reached on the first frame the button is no longer held.
  release();
}

// Decides between a throw and a cancelled pull by the ball's flat distance from pressRest. A pull
// of exactly kMinThrowPull is still cancelled.
void SlingShot::release() {
  timeSinceThrown = Time::time();
  GameObject* ball = birdToThrow.get();
  if (!ball) return;
  Vec3 ballPos = ball->transform().position();
  float d = distance(Vec3(pressRest.xy()), Vec3(ballPos.xy()));
  if (d > kMinThrowPull) {
    SetSlingshotLinerenderersActive(false);
    SetTrajectoryLineRendererActive(false);
    // Set before ThrowBird, so the handlers it calls already see the ball as flying.
    slingShootState = SlingshotState::BirdFlying;
    ThrowBird(d);
    return;
  }
  // The duration scales with the distance: a pull of 0.5 gives 0.05 s.
  if (birdWaitPosition) Tween::move(*ball, birdWaitPosition->transform().position(), d / 10);
  InitializeBird();
  // The pull set the touch radius to 0; give it back so the ball can be pressed again.
  setRadius(ball, GameVariables::BirdColliderRadiusBig);
}

// Re-seats the ball on every idle frame, so swapping birdToThrow is enough to bring the next ball
// to the waiting place. A press already claimed by the UI starts no pull.
void SlingShot::stepIdle() {
  InitializeBird();
  DisplaySlingshootLineRenderers();
  if (!Input::getMouseButtonDown(0) || Input::isPressTakenByUI()) return;
  GameObject* ball = birdToThrow.get();
  if (!ball) return;
  if (!anyWhereDragEnabled) {
    Collider2D* hit = nullptr;
    if (PhysicsWorld* physics = PhysicsWorld::current())
      hit = physics->overlapPoint(pointerWorld().xy());
    auto* collider = ball->getComponent<CircleCollider2D>();
    // The null test on hit comes first because a ball without a circle collider would otherwise
    // equal an empty hit, and collider is dereferenced next.
    if (!hit || hit != collider) return;
    collider->setRadius(GameVariables::BirdColliderRadiusZero);
    pressRest = slingShootMiddleVector;
    slingShootState = SlingshotState::UserPulling;
    return;
  }
  // The pull is measured from where the band ends meet at the press: the base leans while it
  // is pulled, and measuring from its leaning ends would weaken the throw below its preview.
  pressRest = slingShootMiddleVector;
  // Origin of the drag: stepPulling subtracts it from the pointer, so the ball doesn't jump to the
  // finger at the press.
  startLocation = pointerWorld();
  setRadius(ball, GameVariables::BirdColliderRadiusZero);
  slingShootState = SlingshotState::UserPulling;
}

// Also the way back to Idle after a flight. Because stepIdle calls it each frame, anything added
// here runs continuously while a ball waits, including the request to delete old fragments.
void SlingShot::InitializeBird() {
  if (GameObject* ball = birdToThrow.get(); ball && birdWaitPosition)
    ball->transform().setPosition(birdWaitPosition->transform().position());
  slingShootState = SlingshotState::Idle;
  clearBrokenFragments();
}

void SlingShot::SetSlingshotLinerenderersActive(bool active) {
  look::setLineEnabled(slingShootLineRenderer1.get(), active);
  look::setLineEnabled(slingShootLineRenderer2.get(), active);
  look::setLineEnabled(slingBeltRenderer.get(), active);
}

void SlingShot::SetTrajectoryLineRendererActive(bool active) {
  look::setLineEnabled(trajectoryLineRenderer.get(), active);
}

// Finds where the bands wrap behind the ball: kPouchOffset past its centre, on the line from the
// reference through the ball. With the reference at (0, 0) and the ball at (-2, 0), the result is
// (-2 - kPouchOffset, 0).
Vec2 SlingShot::pouchPoint(Vec2 ball, Vec2 reference) const {
  Vec2 away = ball - reference;
  // Sitting exactly on the reference leaves no direction: the pouch closes on the ball.
  if (away.sqrLength() < 1e-12f) return ball;
  return ball + away.normalized() * kPouchOffset;
}

// Both bands end in the same pouch point, and the belt joins it to the ball's centre. The bands'
// other ends are whatever recomputeRest stored last.
void SlingShot::DisplaySlingshootLineRenderers() {
  GameObject* ball = birdToThrow.get();
  if (!ball) return;
  Vec2 b = ball->transform().position().xy();
  Vec2 q = pouchPoint(b, positionOf(leftOrgin2).xy());
  band1Points[1] = q;
  band2Points[1] = q;
  beltPoints[0] = Vec3{b.x, b.y, 0};
  beltPoints[1] = q;
  look::setLinePoints(slingShootLineRenderer1.get(), band1Points);
  look::setLinePoints(slingShootLineRenderer2.get(), band2Points);
  look::setLinePoints(slingBeltRenderer.get(), beltPoints);
}

// Leans the base with the pull. The band ends are read again first because they can move with the
// lean; this shifts slingShootMiddleVector too, while pressRest stays put.
void SlingShot::bendSlingShot() {
  recomputeRest();
  GameObject* ball = birdToThrow.get();
  GameObject* base = slingbase.get();
  if (ball && base) {
    Vec3 b = ball->transform().position();
    Vec3 r = positionOf(leftOrgin2);
    float qx = pouchPoint(b.xy(), r.xy()).x;
    // Zero means no lean, when the pouch is within kLeanDeadZone of xOrigin. Beyond it the angle
    // is the pouch's x times the factor: at xOrigin 0 and x -2, a right-side sling turns -16
    // degrees and a left-side one 6.
    float factor = 0;
    if (qx > xOrigin + kLeanDeadZone)
      factor = isLeftSide ? 8.0f : -3.0f;
    else if (qx < xOrigin - kLeanDeadZone)
      factor = isLeftSide ? -3.0f : 8.0f;
    if (factor != 0) {
      base->transform().setEulerAngles({0, 0, qx * factor});
      // Turning the base carries its children along, so the ball and the reference node are put
      // back at the world positions saved before the turn.
      ball->transform().setPosition(b);
      if (GameObject* ref = leftOrgin2.get()) ref->transform().setPosition(r);
    }
  }
  // Re-arms SetBaseToNormal for the next flight.
  once = false;
}

// Called on every frame of a flight, but once lets only the first call start the tween; restarting
// it each frame would keep the base from settling.
void SlingShot::SetBaseToNormal() {
  if (once) return;
  if (GameObject* base = slingbase.get())
    Tween::rotateZ(*base, myQuaternion.euler().z, 1.0f, RotateMode::Shortest)
        .setEase(Ease::OutElastic);
  once = true;
}

void SlingShot::DisplayTrajectoryLineRenderer(float distanceFromRest) {
  SetTrajectoryLineRendererActive(true);
  GameObject* ball = birdToThrow.get();
  if (!ball) return;
  Vec2 p0 = ball->transform().position().xy();
  // The offset's own length is multiplied by the distance again, so speed grows with the square of
  // the pull: 1 unit gives throwSpeed, 2 units give four times that. ThrowBird uses the same
  // formula, and the two must change together or the preview stops matching the flight.
  segVelocity = (pressRest.xy() - p0) * throwSpeed * distanceFromRest;
  Vec2 g = gravity();
  std::vector<Vec2> points(kPreviewPoints);
  points[0] = p0;
  for (int i = 1; i < kPreviewPoints; ++i) {
    // Points are evenly spaced in time, not in distance: with a fixed step of 0.02 and an
    // _interval of 5, point 3 is the place at 0.3 s.
    float t = Time::fixedDeltaTime() * float(i) * _interval;
    points[size_t(i)] = p0 + segVelocity * t + g * (0.5f * t * t);
  }
  trajectoryPoints.assign(points.begin(), points.end());
  if (oldLine)
    look::setLinePoints(trajectoryLineRenderer.get(), trajectoryPoints);
  else
    CreateDotsLine(points);
  // Scales the texture with the horizontal span, so a preview 8 units wide gets scale 2 and the
  // pattern isn't stretched by longer throws.
  look::setLineTextureScale(trajectoryLineRenderer.get(),
                            {std::fabs(points.front().x - points.back().x) * 0.25f, 1});
}

// Builds the dots on the first preview frame of a pull and afterwards only moves them, until
// ClearDots resets created.
void SlingShot::CreateDotsLine(const std::vector<Vec2>& points) {
  if (!created) {
    spots.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* dot = nullptr;
      if (_dot.valid())
        dot = instantiate(_dot);
      else if (GameObject* t = _dotTemplate.get())
        dot = instantiate(*t);
      if (dot) {
        // Dots shrink evenly along the path, by scaleDecreaseRate per index.
        float s = kDotBaseSize - scaleDecreaseRate * float(i);
        dot->transform().setLocalScale({s, s, 1});
        // The first dot would sit on the ball itself, so it stays hidden.
        dot->setActive(i != 0);
      }
      // Pushed even when null, which keeps spots[i] lined up with points[i].
      spots.emplace_back(dot);
    }
    created = true;
  }
  for (size_t i = 0; i < points.size() && i < spots.size(); ++i)
    if (GameObject* dot = spots[i].get())
      dot->transform().setPosition({points[i].x, points[i].y, 0});
}

void SlingShot::ClearDots() {
  if (oldLine) return;
  for (const ObjectRef& dot : spots)
    if (GameObject* d = dot.get()) vt::destroy(d);
  spots.clear();
  // Makes the next pull build a new set instead of moving destroyed dots.
  created = false;
}

// Launches the ball, tells the subscribers, then plays the burst. The throw is counted before the
// handlers run, so they read a birdCount that includes it.
void SlingShot::ThrowBird(float distanceFromRest) {
  ClearDots();
  saturatingIncrement(Global::birdCount);
  GameObject* ball = birdToThrow.get();
  if (ball) {
    Vec2 v = pressRest.xy() - ball->transform().position().xy();
    if (Bird* bird = ball->getComponent<Bird>()) bird->OnThrow();
    if (auto* body = ball->getComponent<Rigidbody2D>())
      body->setVelocity(v * throwSpeed * distanceFromRest);
  }
  // A copy: a handler may subscribe or unsubscribe while being called.
  auto handlers = handlers_;
  for (auto& [id, handler] : handlers) handler();
  ribbonPullSoundPlayed = false;
  BirdAnimations* burst = BirdAnimations::Instance.get();
  // Leaves early when there is no burst to play, so steps that every throw needs belong above this
  // line.
  if (!burst || burst->isDestroyed()) return;
  objs.clear();
  collectNodes(burst->gameObject(), objs);
  GameManager* gm = GameManager::current();
  int index = gm ? gm->currentBirdIndex : -1;
  static constexpr Vec3 kBurstPlaces[] = {{4, 1, 0}, {-2, 2, 0}, {3, -1, 0}, {-1, 3, 0}};
  // currentBirdIndex counts from 1 here: 3 picks the third place, (3, -1, 0). With any other
  // index, or no GameManager, the nodes stay where they are and the burst still plays.
  if (index >= 1 && index <= 4)
    for (const ObjectRef& node : objs)
      if (GameObject* n = node.get()) n->transform().setLocalPosition(kBurstPlaces[index - 1]);
  burst->PlayAnimations();
}

}  // namespace vt::sling
