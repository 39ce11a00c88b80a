#pragma once
// Where each star of a result panel was placed in the scene, so the star animations can run
// from their start pose back to it however often they are played.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt::sling {

struct StarPlacement {
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
};

// Records the current local pose of each star the first time it is seen.
void rememberPlacement(const std::vector<ObjectRef>& stars);
// The recorded pose, or the current one for a star never recorded.
StarPlacement placementOf(const GameObject& star);

}  // namespace vt::sling
