#pragma once
// Copies of templates: a prefab by name, or any object of the scene. References inside the
// template point at the copy's own objects; references leaving it stay as they were. Only
// registered fields are copied (run-time state starts fresh). The copy is named
// "<name>(Clone)" and gets Awake/OnEnable at once, Start before its first Update.

#include <optional>
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"

namespace vt {

class GameObject;

// A field that names a prefab ("rope/Arrow"); empty when unset.
struct PrefabRef {
  std::string name;
  bool valid() const { return !name.empty(); }
};

template <>
struct FieldTraits<PrefabRef> {
  static constexpr const char* typeName = "prefab";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, PrefabRef& out, ReadContext& ctx) {
    if (detail::isNull(j))
      out = {};
    else if (detail::isString(j))
      out = {std::string(detail::stringOf(j))};
    else
      ctx.fail("expected a prefab name");
  }
  static nlohmann::json write(const PrefabRef& p, WriteContext&) {
    return p.name.empty() ? nlohmann::json() : nlohmann::json(p.name);
  }
};

struct Placement {
  std::optional<Vec3> position;  // world position; else the template's own
  std::optional<Quat> rotation;  // world rotation; else the template's own
  GameObject* parent = nullptr;
};

// Null (with a logged error) when the template cannot be built.
GameObject* instantiate(const GameObject& original, const Placement& placement = {});
GameObject* instantiate(const PrefabRef& prefab, const Placement& placement = {});
inline GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent = nullptr) {
  return instantiate(original, Placement{position, rotation, parent});
}
inline GameObject* instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation,
                               GameObject* parent = nullptr) {
  return instantiate(prefab, Placement{position, rotation, parent});
}

}  // namespace vt
