#pragma once
// An axis-aligned rectangle in an element's own space (canvas units, origin at its pivot).

#include "engine/core/math.h"

namespace vt {

struct UiRect {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace vt
