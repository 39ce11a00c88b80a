/*
 * Builds the action for each kind of tween and hands it to the current engine's TweenSystem, whose
 * id for it comes back wrapped in a handle. Starting goes through system(), which adds a missing
 * TweenSystem, while killing and querying use TweenSystem::current(), which does not. Nothing
 * moves here: the system's later updates capture the start value and apply the new ones.
 */
#include "engine/tween/tween.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_actions.h"
#include "engine/tween/tween_system.h"

namespace vt {

namespace {

// owner may be null for a tween that belongs to no object. Without an engine the action is
// destroyed on return.
TweenHandle startOn(std::unique_ptr<TweenAction> action, GameObject* owner, float duration) {
  TweenSystem* system = Tween::system();
  if (!system) {
    logError("tween", "no engine is running; the tween is not started");
    return {};
  }
  return TweenHandle(system->start(std::move(action), owner, duration));
}

}  // namespace

TweenSystem* Tween::system() {
  Engine* engine = Engine::current();
  return engine ? &TweenSystem::ensure(*engine) : nullptr;
}

// The target is passed twice: the action animates it, and as owner it lets kill and isTweening
// find the tween by object.
TweenHandle Tween::move(GameObject& target, Vec3 to, float duration) {
  return startOn(makeMoveAction(target, to, false), &target, duration);
}

TweenHandle Tween::moveLocal(GameObject& target, Vec3 to, float duration) {
  return startOn(makeMoveAction(target, to, true), &target, duration);
}

TweenHandle Tween::scale(GameObject& target, Vec3 to, float duration) {
  return startOn(makeScaleAction(target, to), &target, duration);
}

TweenHandle Tween::rotateZ(GameObject& target, float degrees, float duration, RotateMode mode) {
  return startOn(makeRotateZAction(target, degrees, mode), &target, duration);
}

TweenHandle Tween::rotate(GameObject& target, Quat to, float duration) {
  return startOn(makeRotateAction(target, to), &target, duration);
}

namespace {

TweenHandle startFade(FadeTarget& target, std::unique_ptr<TweenAction> (*make)(Component&, Color),
                      Color to, float duration, const char* what) {
  // A cross-cast from the interface to the Component side of the same object; it yields null when
  // there is none.
  auto* component = dynamic_cast<Component*>(&target);
  if (!component) {
    logError("tween",
             "{}: the target is not a component, so its lifetime cannot be followed; "
             "the tween is not started",
             what);
    return {};
  }
  return startOn(make(*component, to), &component->gameObject(), duration);
}

}  // namespace

// The alpha travels in a Color to fit the signature of make; the lambda drops the zero channels
// again.
TweenHandle Tween::fade(FadeTarget& target, float alpha, float duration) {
  return startFade(
      target, [](Component& c, Color to) { return makeFadeAction(c, to.a); }, Color{0, 0, 0, alpha},
      duration, "fade");
}

TweenHandle Tween::color(FadeTarget& target, Color to, float duration) {
  return startFade(target, &makeColorAction, to, duration, "color");
}

TweenHandle Tween::punchScale(GameObject& target, Vec3 punch, float duration, int vibrato,
                              float elasticity) {
  return startOn(makePunchScaleAction(target, punch, vibrato, elasticity), &target, duration);
}

TweenHandle Tween::shakePosition(GameObject& target, float strength, float duration, int vibrato,
                                 uint32_t seed) {
  TweenSystem* s = system();
  // The seed must be settled before the action is made, as its constructor draws the whole path.
  // Without an engine it stays 0 and startOn reports the error.
  if (seed == 0 && s) seed = s->nextSeed();
  return startOn(makeShakePositionAction(target, strength, vibrato, seed), &target, duration);
}

TweenHandle Tween::value(float from, float to, float duration, std::function<void(float)> onValue) {
  // With a null owner, kill and isTweening by object miss this tween until linkTo is called.
  return startOn(makeValueAction(from, to, std::move(onValue)), nullptr, duration);
}

int Tween::kill(GameObject& object, bool complete) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->kill(object, complete) : 0;
}

bool Tween::kill(TweenId id, bool complete) {
  TweenSystem* s = TweenSystem::current();
  return s && s->kill(id, complete);
}

void Tween::killAll(bool complete) {
  if (TweenSystem* s = TweenSystem::current()) s->killAll(complete);
}

bool Tween::isTweening(const GameObject& object) {
  TweenSystem* s = TweenSystem::current();
  return s && s->isTweening(object);
}

}  // namespace vt
