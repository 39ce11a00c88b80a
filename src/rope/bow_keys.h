#pragma once
// Keyboard and gamepad aiming for the bow on the same object: the keys make the drag a finger
// would (engine/input/key_drag.h), so the bow's own press, drag and release rules apply.
// The drag is in the bow's normalised screen units, pressed at the screen's centre.

#include "engine/core/component.h"
#include "engine/input/key_drag.h"

namespace vt::rope {

class BowKeys : public Component {
 public:
  float turnDegreesPerSecond = 60;
  float maxPull =
      0.3f;  // a drag of 0.2 already gives the full force; the rest lengthens the preview
  float pullPerSecond = 0.3f;
  float startPull = 0.2f;

  void Start() override;
  void Update() override;

 private:
  KeyDrag drag_;
};

}  // namespace vt::rope
