/*
 * Runs a small state machine that picks which sprite an object shows. Setters change named flags
 * at any time; LateUpdate then tests the transitions in list order, takes at most one, advances
 * the state's clock and sends the resulting frame to the SpriteTarget. The current state is kept
 * by name and looked up again on use, so the state list may change between calls.
 */
#include "engine/render/animator.h"

#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/sprite_target.h"

namespace vt {

// With duplicate names the first state wins.
const AnimatorState* Animator::state(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Awake() {
  initialize();
}

void Animator::initialize() {
  values_.clear();
  isTrigger_.clear();
  for (const AnimatorTransition& t : transitions)
    for (const auto& [name, value] : t.when) {
      values_.emplace(name, false);
      isTrigger_.emplace(name, false);
    }
  // Declared parameters overwrite the false placeholders made above; a trigger's defaultValue is
  // ignored.
  for (const AnimatorParameter& p : parameters) {
    values_[p.name] = p.trigger ? false : p.defaultValue;
    isTrigger_[p.name] = p.trigger;
  }
  const AnimatorState* first =
      defaultState.empty() ? (states.empty() ? nullptr : &states[0]) : state(defaultState);
  if (!first && !states.empty()) {
    logWarning("animator", "'{}': no state named '{}'", gameObject().name(), defaultState);
    first = &states[0];
  }
  if (first) enter(*first);
}

bool Animator::known(const std::string& name) const {
  if (values_.count(name)) return true;
  static std::set<std::string> reported;
  // The set is shared by all animators and keyed by object and parameter name, so objects with
  // equal names share one warning.
  if (reported.insert(gameObject().name() + "/" + name).second)
    logWarning("animator", "'{}': no parameter '{}'", gameObject().name(), name);
  return false;
}

void Animator::setBool(const std::string& name, bool value) {
  if (known(name)) values_[name] = value;
}
bool Animator::getBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}
void Animator::setTrigger(const std::string& name) {
  // On a plain bool this acts like setBool(name, true), as transitions reset just the triggers.
  if (known(name)) values_[name] = true;
}
void Animator::resetTrigger(const std::string& name) {
  if (known(name)) values_[name] = false;
}

bool Animator::play(const std::string& name) {
  const AnimatorState* s = state(name);
  if (!s) {
    logWarning("animator", "'{}': no state named '{}'", gameObject().name(), name);
    return false;
  }
  enter(*s);
  return true;
}

void Animator::enter(const AnimatorState& s) {
  current_ = s.name;
  stateTime_ = 0;
  frame_ = 0;
  apply();
}

bool Animator::stateFinished() const {
  const AnimatorState* s = state(current_);
  if (!s || s->loop) return false;
  // Six frames at 12 per second finish after 0.5 s; a state without frames finishes at once.
  return stateTime_ * s->frameRate >= float(s->frames.size());
}

void Animator::apply() {
  const AnimatorState* s = state(current_);
  if (!s || s->frames.empty()) return;
  if (auto* target = gameObject().getComponent<SpriteTarget>())
    target->showSprite(s->frames[size_t(std::clamp(frame_, 0, int(s->frames.size()) - 1))]);
}

void Animator::LateUpdate() {
  // States given by code after Awake start here.
  if (!state(current_) && !states.empty()) initialize();
  for (const AnimatorTransition& t : transitions) {
    // Otherwise a condition that stays true would re-enter the state each frame and hold it at its
    // start.
    if (t.to == current_ && t.from == "*") continue;
    if (t.from != "*" && t.from != current_) continue;
    if (t.afterEnd && !stateFinished()) continue;
    bool holds = true;
    for (const auto& [name, value] : t.when) holds = holds && getBool(name) == value;
    if (!holds) continue;
    const AnimatorState* next = state(t.to);
    // An unknown target leaves the triggers set and lets later transitions be tried.
    if (!next) continue;
    for (const auto& [name, value] : t.when)
      if (isTrigger_[name]) values_[name] = false;
    enter(*next);
    break;
  }
  const AnimatorState* s = state(current_);
  if (!s) return;
  stateTime_ += Time::deltaTime() * speed;
  int frames = int(s->frames.size());
  int f = int(std::floor(stateTime_ * s->frameRate));
  // At 8 frames per second, 0.3 s gives f = 2: a two-frame loop wraps to frame 0, a non-looping
  // state holds frame 1.
  frame_ = s->loop ? (frames > 0 ? f % frames : 0) : std::min(f, frames - 1);
  // Every frame, so a target added after the animator (or changed by code) follows it.
  apply();
}

}  // namespace vt
