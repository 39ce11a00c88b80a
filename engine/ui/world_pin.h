#pragma once
// Holds a UI element's pivot over a point of the world as the main camera shows it, so a
// pointer drawn in the UI stays on what it points at whatever the window's shape. The layout
// pass sets the element's `anchoredPosition` from it; the element keeps its size in canvas
// units. Without a camera in the element's world the element stays where it was laid out.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vt {

class RectTransform;
struct UiRect;

class WorldPin : public Component {
 public:
  Vec2 worldPoint;

  // The anchored position that puts `element`'s pivot over `worldPoint` inside `parentRect`;
  // empty without a camera in this world.
  std::optional<Vec2> anchoredPositionFor(const RectTransform& element,
                                          const UiRect& parentRect) const;
};

}  // namespace vt
