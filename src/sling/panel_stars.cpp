/*
 * Copies stars' local poses into a list parallel to the input, so index i in both lists means the
 * same star, missing ones included.
 */
#include "src/sling/panel_stars.h"

#include "engine/core/game_object.h"

namespace vt::sling {

StarPlacement currentPlacement(const GameObject& star) {
  const Transform& t = star.transform();
  return {t.localPosition(), t.localRotation(), t.localScale()};
}

std::vector<StarPlacement> recordPlacements(const std::vector<ObjectRef>& stars) {
  std::vector<StarPlacement> out;
  for (const ObjectRef& ref : stars)
    out.push_back(ref ? currentPlacement(*ref.get()) : StarPlacement{});
  return out;
}

}  // namespace vt::sling
