#pragma once
// Where a star of a result panel was placed in the scene, so its animation can run from its
// start pose back to it however often it is played. Each animating component records the
// poses of its own stars when it starts.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt::sling {

struct StarPlacement {
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
};

StarPlacement currentPlacement(const GameObject& star);
// The poses of `stars` now, in order (a missing star gets the identity pose).
std::vector<StarPlacement> recordPlacements(const std::vector<ObjectRef>& stars);

}  // namespace vt::sling
