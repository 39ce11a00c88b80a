/*
 * Runs a ball from waiting to removal. Awake sets up the body, collider and hidden flames, and
 * Start records where the ball waits. OnThrow hands the ball to physics and sets the Thrown state,
 * which the rest check and the flight limit depend on. Collisions then end the flames and choose
 * the impact sounds. A separate component collects particle emitters at its start and fires them
 * on request.
 */
#include "src/sling/bird.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sprite_shatter.h"
#include "src/core/global.h"
#include "src/sling/camera_view.h"
#include "src/sling/presentation.h"
#include "src/sling/round_rules.h"
#include "src/sling/shattering.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {
namespace {

constexpr const char* kFlamesPrefab = "sling/Flames";

GameObject* makeFlames() {
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  std::string error;
  // Looks the template up first, so a project without it gets a ball with no flames; the error
  // text is dropped.
  if (!engine->scenes().prefabs().find(kFlamesPrefab, error)) return nullptr;
  return instantiate(PrefabRef{kFlamesPrefab});
}

float impactVolume(float speed) {
  // Grows with the square of speed: 2 gives 0.4, 5 gives 2.5, and from about 6.3 upwards it stays
  // at 4.
  return std::clamp(speed * speed / 10, 0.1f, 4.0f);
}

}  // namespace

void Bird::InitializeVariables() {
  if (!lineRenderer) lineRenderer = &gameObject();
  myBody = getComponent<Rigidbody2D>();
  myCollider = getComponent<CircleCollider2D>();
  look::setTrailEnabled(lineRenderer.get(), false);
  look::setTrailSortingLayer(lineRenderer.get(), "Foreground");
  // Kinematic until OnThrow, so gravity and contacts do not move the waiting ball.
  if (Rigidbody2D* body = myBody.get()) body->setKinematic(true);
  if (CircleCollider2D* c = myCollider.get()) c->setRadius(GameVariables::BirdColliderRadiusBig);
  birdState_ = BirdState::BeforeThrown;
}

void Bird::Awake() {
  InitializeVariables();
  if (GameObject* flames = makeFlames()) {
    flames->setActive(false);
    flames->transform().setParent(&transform(), false);
    flames->transform().setLocalPosition({0, 0, 0});
    flames->transform().setLocalScale({1, 1, 1});
    gob = flames;
    fire = flames;
    look::setEmission(flames, false);
  }
}

void Bird::Start() {
  // Stays true until the first collision, which ends the flames for good.
  isfire = true;
  orthoOrg = orthoCurr = view::mainOrthographicSize();
  // Kept in viewport coordinates, so Update can turn it back into a world point after the camera
  // size changes.
  posOrg = view::worldToViewportPoint(transform().position());
  Rigidbody2D* body = myBody.get();
  birdPos = body ? Vec3(body->position()) : transform().position();
}

void Bird::Update() {
  if (transform().position().x > kRemoveBeyondX) {
    vt::destroy(&gameObject());
    return;
  }
  float size = view::mainOrthographicSize();
  if (size != orthoCurr) {
    orthoCurr = size;
    // A thrown ball is left alone here, because moving its transform would fight the physics.
    if (birdState_ == BirdState::BeforeThrown)
      transform().setPosition(view::viewportToWorldPoint(posOrg));
  }
  restCheck();
  Rigidbody2D* body = myBody.get();
  bool emitting = false;
  if (isfire) {
    if (GameObject* flames = gob.get()) flames->setActive(true);
    // The direction must be within about 45 degrees of straight right: (3, 3) gives 0.707 and
    // passes, (3, 4) gives 0.6 and does not. The ball must also be more than 8 units right of its
    // start.
    if (body)
      emitting = body->velocity().normalized().x > 0.7f && body->position().x > birdPos.x + 8;
  }
  look::setEmission(fire.get(), emitting);
}

void Bird::restCheck() {
  Rigidbody2D* body = myBody.get();
  if (birdState_ != BirdState::Thrown || !body) return;
  // The squared speed is compared directly, so MinVelocity is a limit on speed squared.
  if (body->velocity().sqrLength() <= GameVariables::MinVelocity)
    startCoroutine(DestroyAfterDelay(2));
}

void Bird::FixedUpdate() {
  Rigidbody2D* body = myBody.get();
  if (birdState_ != BirdState::Thrown || !body) return;
  if (body->velocity().sqrLength() <= GameVariables::MinVelocity)
    startCoroutine(DestroyAfterDelay(2));
  else
    invoke("destroyball", rules::ballFlightLimit(Global::currentLevel));
}

void Bird::OnCollisionEnter2D(const Collision2D& collision) {
  Rigidbody2D* body = myBody.get();
  float speed = body ? body->velocity().length() : 0;
  // Cleared before the position test below, so a contact outside the sound band ends the flames
  // too.
  isfire = false;
  float x = transform().position().x;
  if (!(x > kSoundBandMin && x < kSoundBandMax) || !collision.gameObject) return;
  const std::string& tag = collision.gameObject->tag();
  SoundBank* bank = soundBank();
  if (tag != "ground" && tag != "pig" && tag != "borderwall") {
    if (bank) bank->setPitch("GroundTap", speed / 0.1f);
    // Slow hits count as well, so three quiet touches leave just one more contact that can sound.
    // Pig and border wall contacts are not counted.
    ballCollsionCount += 1;
    maximumVelo = std::max(maximumVelo, speed);
    if (ballCollsionCount <= 4 && speed > 1.5f && sound::isOn() && bank) {
      bank->setVolume("GroundTap", impactVolume(speed));
      bank->play("GroundTap");
    }
  } else if (tag == "ground") {
    groundCollisionCount += 1;
    if (groundCollisionCount <= 6 && speed > 1.5f && sound::isOn() && bank) {
      bank->setVolume("WoodTap", impactVolume(speed));
      bank->play("WoodTap");
    }
  }
}

void Bird::OnThrow() {
  sound::playOwnIfOn(gameObject());
  look::setTrailEnabled(lineRenderer.get(), true);
  if (Rigidbody2D* body = myBody.get()) body->setKinematic(false);
  // Shrinks the large waiting radius to the size used in flight.
  if (CircleCollider2D* c = myCollider.get()) c->setRadius(GameVariables::BirdColliderRadiusNormal);
  birdState_ = BirdState::Thrown;
}

Co Bird::DestroyAfterDelay(float delay) {
  co_await WaitForSeconds{delay};
  // Fragments are cleared before the ball goes; a ball removed by destroyball or by leaving the
  // area skips this step.
  clearBrokenFragments();
  vt::destroy(&gameObject());
}

void Bird::destroyball() {
  // The call is delayed, so the ball may already have been destroyed or switched off by then.
  if (!gameObject().isDestroyed() && gameObject().activeInHierarchy()) vt::destroy(&gameObject());
}

void BirdAnimations::Start() {
  Instance = this;
  anims.clear();
  std::vector<GameObject*> stack{&gameObject()};
  while (!stack.empty()) {
    GameObject* node = stack.back();
    stack.pop_back();
    if (look::findComponent(node, "ParticleEmitter")) anims.emplace_back(node);
    auto& children = node->transform().children();
    // Pushed in reverse so the stack pops them in hierarchy order: for children A and B, B goes on
    // first and A comes off first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
}

void BirdAnimations::OnDestroy() {
  // Leaves the ref alone if another instance has already taken it over.
  if (Instance.get() == this) Instance = nullptr;
}

void BirdAnimations::PlayAnimations() {
  for (const ObjectRef& emitter : anims) {
    look::setEmission(emitter.get(), true);
    look::emit(emitter.get(), 1);
  }
}

}  // namespace vt::sling
