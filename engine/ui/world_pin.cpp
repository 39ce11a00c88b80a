/*
 * Converts the world point to screen pixels, then into the parent's space, and subtracts the
 * element's anchor reference there.
 */
#include "engine/ui/world_pin.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace vt {

std::optional<Vec2> WorldPin::anchoredPositionFor(const RectTransform& element,
                                                  const UiRect& parentRect) const {
  const Camera* camera = Camera::main();
  if (!camera || &camera->world() != &world()) return std::nullopt;
  const Transform* parent = element.transform().parent();
  if (!parent) return std::nullopt;
  Vec3 screen = camera->worldToScreenPoint({worldPoint.x, worldPoint.y, 0});
  Vec3 local = parent->inverseTransformPoint({screen.x, screen.y, 0});
  // A point at (120, 40) with its reference at (100, 0) gives (20, 40).
  return local.xy() - element.anchorReference(parentRect);
}

}  // namespace vt
