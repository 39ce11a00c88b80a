#include "src/sling/panel_stars.h"

#include <map>

#include "engine/core/game_object.h"

namespace vt::sling {
namespace {

struct Key {
  uint32_t index, generation;
  bool operator<(const Key& o) const {
    return index != o.index ? index < o.index : generation < o.generation;
  }
};

std::map<Key, StarPlacement>& placements() {
  static std::map<Key, StarPlacement> map;
  return map;
}

Key keyOf(const GameObject& o) { return {o.id().index, o.id().generation}; }

StarPlacement poseOf(const GameObject& star) {
  const Transform& t = star.transform();
  return {t.localPosition(), t.localRotation(), t.localScale()};
}

}  // namespace

void rememberPlacement(const std::vector<ObjectRef>& stars) {
  for (const ObjectRef& ref : stars)
    if (const GameObject* star = ref.get()) placements().try_emplace(keyOf(*star), poseOf(*star));
}

StarPlacement placementOf(const GameObject& star) {
  auto it = placements().find(keyOf(star));
  return it == placements().end() ? poseOf(star) : it->second;
}

}  // namespace vt::sling
