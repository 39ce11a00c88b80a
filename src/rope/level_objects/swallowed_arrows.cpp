/*
 * Switches off collected arrows in one batch, emptying the list first so that arrows added
 * meanwhile wait for the next flush.
 */
#include "src/rope/level_objects/swallowed_arrows.h"

#include "engine/core/game_object.h"

namespace vt::rope::level_objects {

void SwallowedArrows::flush() {
  std::vector<ObjectRef> arrows;
  arrows.swap(pending_);
  for (ObjectRef& arrow : arrows)
    if (arrow) arrow->setActive(false);
}

// The tag to look for is "Player", not an arrow name.
bool isArrow(const GameObject& object) {
  return object.compareTag("Player");
}

}  // namespace vt::rope::level_objects
