#pragma once
// Keyboard and gamepad pulling for the slingshot on the same object: the keys make the drag
// a finger would (engine/input/key_drag.h), pressed on the waiting ball, so the slingshot's
// own pull, preview and throw rules apply. Pulls are in world units.

#include "engine/core/component.h"
#include "engine/input/key_drag.h"

namespace vt::sling {

class SlingKeys : public Component {
 public:
  float turnDegreesPerSecond = 60;
  float pullPerSecond = 1.0f;
  float startAngle = 35;
  float startPull = 1.2f;

  void Start() override;
  void Update() override;

 private:
  KeyDrag drag_;
};

}  // namespace vt::sling
