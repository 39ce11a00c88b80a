#pragma once
// The bow's string: two straight lines from the upper tip to the string centre and from the
// centre to the lower tip, refreshed every frame. Creating a bow string removes the lines a
// previous level's bow left ("Line1", "Line2").

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"

namespace vt::rope {

class BowString : public Component {
 public:
  ObjectRef pos1;  // upper tip
  ObjectRef pos2;  // string centre
  ObjectRef pos3;  // lower tip
  Ref<LineRenderer> line1;
  Ref<LineRenderer> line2;
  ObjectRef go1;
  ObjectRef go2;

  void Awake() override;
  void Update() override;

 private:
  Ref<LineRenderer> makeLine(const char* name);
};

}  // namespace vt::rope
