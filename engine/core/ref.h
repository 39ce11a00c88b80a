#pragma once
// Weak handles to objects and components: they read as empty once the target is destroyed,
// never dangle.

#include <cstddef>
#include <type_traits>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace vt {

template <class T>
class Ref {
  static constexpr bool kIsObject = std::is_same_v<T, GameObject>;
  using Id = std::conditional_t<kIsObject, ObjectId, ComponentId>;

 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT: a null handle
  Ref(T* target) { *this = target; }  // NOLINT: handles are taken from pointers freely
  Ref(T& target) : Ref(&target) {}    // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !kIsObject>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  Ref& operator=(T* target) {
    if (!target) {
      world_ = 0;
      id_ = {};
    } else {
      world_ = target->world().serial();
      id_ = target->id();
    }
    return *this;
  }

  // Resolves in the current world; a handle into a world that is gone (a static instance
  // pointer kept past its engine) reads empty.
  T* get() const {
    World* world = World::current();
    if (!world_ || !world || world->serial() != world_) return nullptr;
    if constexpr (kIsObject)
      return world->object(id_);
    else
      return static_cast<T*>(world->component(id_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  Id id() const { return id_; }
  // The same handle (not merely the same target now).
  bool sameHandle(const Ref& o) const { return world_ == o.world_ && id_ == o.id_; }

 private:
  uint32_t world_ = 0;  // serial of the world the target lives in; 0 for none
  Id id_;
};

using ObjectRef = Ref<GameObject>;

// In scene files a reference is null, "Path/To/Object" (from the scene root), "#id" (an
// object of the same file with that "id"), or, inside a copy, an engine-made handle.
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr const char* typeName = "reference";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, Ref<T>& out, ReadContext& ctx) {
    ctx.deferObjectRef(detail::objectRefText(j), [&out](GameObject* target) -> std::string {
      if (!target) {
        out = nullptr;
        return {};
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        out = target;
      } else {
        T* c = target->getComponent<T>();
        if (!c) return "object '" + target->transform().path() + "' has no component of that type";
        out = c;
      }
      return {};
    });
  }
  static nlohmann::json write(const Ref<T>& ref, WriteContext& ctx) {
    T* target = ref.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return ctx.objectRef(target);
    else
      return ctx.objectRef(&target->gameObject());
  }
};

}  // namespace vt
