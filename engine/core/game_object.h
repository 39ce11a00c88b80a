#pragma once
// An object of a scene: name, tag, layer, active flag, a transform and components. The world
// owns objects; objects own their components. Hold a Ref<GameObject> to keep a weak handle.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ids.h"
#include "engine/core/transform.h"

namespace vt {

class World;
struct TypeInfo;

class GameObject {
 public:
  GameObject(World& world, ObjectId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);  // kept in the world's tag index
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivation is immediate: OnDisable runs and coroutines stop in the whole subtree.
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }
  // Objects that survive scene loads.
  bool survivesSceneLoad() const { return survivesLoad_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first over this object and its descendants; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Adds a component of a C++ type; lifecycle hooks run as the object's state requires.
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  // Adds a component of a registered type (the scene loader's way).
  Component* addComponent(const TypeInfo& type);  // null for a type that cannot be made
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* getComponent(const TypeInfo& type) const;

  void sendMessage(std::string_view operation, const Value& arg = {});

 private:
  friend class World;
  Component& attach(std::unique_ptr<Component> component, const TypeInfo& type);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool staged_ = false;  // built by a scene load that has not switched yet
  bool survivesLoad_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
  for (auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) {
        out.push_back(t);
        if (firstOnly) return;
      }
  for (Transform* child : transform_.children()) {
    child->gameObject().collectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().getComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace vt

#include "engine/core/type_builder.h"

namespace vt {
template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from vt::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  attach(std::move(component), typeInfoOf<T>());
  return ref;
}
}  // namespace vt
