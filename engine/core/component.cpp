/*
 * Forwards a component's calls to its owner object and, through the owner, to the world, which
 * runs its coroutines and delayed calls. Coroutines are filed under the component's id, which is
 * how they are stopped together. Apart from setEnabled and isActiveAndEnabled, the methods use
 * owner_ without testing it, so the component must be attached first.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace vt {

Transform& Component::transform() const {
  return owner_->transform();
}
const std::string& Component::name() const {
  return owner_->name();
}
const std::string& Component::tag() const {
  return owner_->tag();
}
bool Component::compareTag(std::string_view t) const {
  return owner_->compareTag(t);
}
World& Component::world() const {
  return owner_->world();
}

// The flag changes before the world is told, so code run from onEnabledChanged already reads the
// new value. Setting the same value again does nothing, and without an owner only the flag
// changes.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->world().onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

CoroutineHandle Component::startCoroutine(Co co) {
  if (destroyed_ || !owner_->activeInHierarchy()) {
    logWarning("coroutine", "'{}': not started, the object is inactive", owner_->name());
    return {};
  }
  return world().coroutines().start(id_, std::move(co));
}

// The returned handle is invalid even when the operation ran, so valid() says nothing about
// success here; failures are only logged.
CoroutineHandle Component::startCoroutine(std::string_view name, const Value& arg) {
  const OperationInfo* op = type_->findOperation(name);
  if (!op) {
    logError("coroutine", "'{}': {} has no operation {}", owner_->name(), type_->name, name);
    return {};
  }
  std::string error;
  op->call(*this, arg, error);
  if (!error.empty()) logError("coroutine", "{}.{}: {}", type_->name, name, error);
  // A coroutine started by name is stopped with stopAllCoroutines.
  return {};
}

void Component::stopCoroutine(CoroutineHandle handle) {
  world().coroutines().stop(handle);
}
void Component::stopAllCoroutines() {
  world().coroutines().stopAll(id_);
}

// A rate of 0 marks the single call; invokeRepeating shares the same path with its own rate.
void Component::invoke(std::string_view operation, float delay) {
  world().invoke(*this, operation, delay, 0);
}
void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
  world().invoke(*this, operation, delay, rate);
}
void Component::cancelInvoke() {
  world().cancelInvoke(id_, {});
}
void Component::cancelInvoke(std::string_view operation) {
  world().cancelInvoke(id_, operation);
}
bool Component::isInvoking() const {
  return world().isInvoking(id_, {});
}
bool Component::isInvoking(std::string_view operation) const {
  return world().isInvoking(id_, operation);
}

void Component::sendMessage(std::string_view operation, const Value& arg) const {
  world().sendMessage(*owner_, operation, arg);
}

}  // namespace vt
