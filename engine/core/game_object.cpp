/*
 * Changes an object's own state and hands its World whatever reaches further: tags, activation,
 * new components and messages. Adding a component ends in attach, which fills it in, stores it and
 * then announces it.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace vt {

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  // Called while tag_ still holds the old tag, so the world can see both old and new.
  world_->onTagChanged(*this, tag);
  tag_ = std::move(tag);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  world_->onActiveChanged(*this);
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    logError("object", "'{}': component type {} cannot be created", name_, type.name);
    return nullptr;
  }
  return &attach(type.create(), type);
}

Component& GameObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& c = *component;
  // Owner, type and tick mask are set before onComponentAttached, so the world receives a
  // component that is already complete.
  c.owner_ = this;
  c.type_ = &type;
  c.tickMask_ = type.tickMask;
  components_.push_back(std::move(component));
  world_->onComponentAttached(c);
  return c;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->isDestroyed() && c->type().isA(type)) return c.get();
  return nullptr;
}

void GameObject::sendMessage(std::string_view operation, const Value& arg) {
  world_->sendMessage(*this, operation, arg);
}

}  // namespace vt
