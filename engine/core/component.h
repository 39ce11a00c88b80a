#pragma once
// Base of every component. The engine calls the hooks at fixed moments (see
// docs/ARCHITECTURE.md, "Frame order"); a type is ticked for Update, FixedUpdate and
// LateUpdate only when it overrides them.

#include <string>
#include <string_view>

#include "engine/core/coroutine.h"
#include "engine/core/ids.h"
#include "engine/core/value.h"

namespace vt {

class GameObject;
class Transform;
class World;
struct TypeInfo;
// Physics callback arguments; defined by the physics layer.
struct Collision2D;
class Collider2D;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Lifecycle hooks, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Physics callbacks, delivered after each physics step.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;
  World& world() const;

  bool enabled() const { return enabled_; }
  // OnEnable/OnDisable follow at once when the object is active.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // True from the moment of destruction (the object is freed at the end of the frame).
  bool isDestroyed() const { return destroyed_; }

  ComponentId id() const { return id_; }
  const TypeInfo& type() const { return *type_; }

  template <class T>
  T* getComponent() const;

  // Coroutines; they stop when the object is deactivated or destroyed.
  CoroutineHandle startCoroutine(Co co);
  // Starts the registered operation `name` that returns a coroutine.
  CoroutineHandle startCoroutine(std::string_view name, const Value& arg = {});
  void stopCoroutine(CoroutineHandle handle);
  void stopAllCoroutines();

  // Delayed calls of a registered operation by name, on game time. Like the engines the game
  // was written for, they fire on disabled components and inactive objects too; destruction
  // cancels them.
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view operation);
  bool isInvoking() const;
  bool isInvoking(std::string_view operation) const;

  // Calls `operation` on every component of this object that has it; no receiver is fine.
  void sendMessage(std::string_view operation, const Value& arg = {}) const;

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  ComponentId id_;
  uint8_t tickMask_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
};

}  // namespace vt
