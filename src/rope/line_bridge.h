#pragma once
// A straight line between two world points with a width and colour. The render layer's line
// component is wired here; until then LineDrawer keeps the line for the state dump and tests.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vt::rope {

class LineDrawer : public Component {
 public:
  Vec3 start;
  Vec3 end;
  float width = 0.025f;
  Color color = Color::white();
  void setPoints(Vec3 from, Vec3 to) {
    start = from;
    end = to;
  }
};

}  // namespace vt::rope
