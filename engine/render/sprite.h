#pragma once
// A sprite field: the name of an art file listed in assets/art/manifest.json ("rope/bow").
// In scene files it is a string, or null for none.

#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/scene_loader.h"

namespace vt {

struct Sprite {
  std::string name;
  Sprite() = default;
  Sprite(std::string n) : name(std::move(n)) {}  // NOLINT: sprites are named freely
  Sprite(const char* n) : name(n) {}             // NOLINT
  bool valid() const { return !name.empty(); }
  bool operator==(const Sprite&) const = default;
};

template <>
struct FieldTraits<Sprite> {
  static constexpr const char* typeName = "sprite";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, Sprite& out, ReadContext& ctx) {
    if (detail::isNull(j)) {
      out = {};
    } else if (!detail::isString(j)) {
      ctx.fail("expected a sprite name, got " + detail::typeNameOf(j));
    } else {
      std::string name(detail::stringOf(j));
      if (!name.empty() && !isSafeAssetName(name, true))
        ctx.fail("sprite name '" + name + "' leaves the art folder");
      else
        out = Sprite(std::move(name));
    }
  }
  static nlohmann::json write(const Sprite& s, WriteContext&) {
    return s.valid() ? nlohmann::json(s.name) : nlohmann::json();
  }
};

}  // namespace vt
