/*
 * Looks the tween up by id in the current engine's TweenSystem whenever the handle is used, so no
 * pointer to a record is kept between calls. Setters write straight into the record, which the
 * system reads when it next steps the tween. They do nothing when no live record is found.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_system.h"

namespace vt {

TweenRecord* TweenHandle::record() const {
  TweenSystem* system = TweenSystem::current();
  return system ? system->find(id_) : nullptr;
}

// Stricter than record(): a tween whose target was destroyed is already inactive before the next
// update marks it dead.
bool TweenHandle::isActive() const {
  TweenSystem* system = TweenSystem::current();
  return system && system->isActive(id_);
}

TweenHandle& TweenHandle::setEase(Ease curve) {
  if (TweenRecord* r = record()) r->ease = curve;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  if (TweenRecord* r = record()) r->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle& TweenHandle::setRealTime(bool realTime) {
  if (TweenRecord* r = record()) r->realTime = realTime;
  return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
  if (TweenRecord* r = record()) {
    // -3 becomes -1, 0 becomes 1 and 3 stays 3.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (TweenRecord* r = record()) r->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void(float)> callback) {
  if (TweenRecord* r = record()) r->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::linkTo(GameObject& object) {
  if (TweenRecord* r = record()) {
    r->link = &object;
    // Tells a destroyed link from one never set, as link tests false in both cases.
    r->hasLink = true;
  }
  return *this;
}

void TweenHandle::kill(bool complete) {
  if (TweenSystem* system = TweenSystem::current()) system->kill(id_, complete);
}

}  // namespace vt
