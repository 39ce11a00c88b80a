#pragma once
// Arrows that fly into a helper bow or a crate vanish there. They are switched off after the
// physics callbacks that caught them, not inside them: the arrow's own trigger reaction (the
// "Damage" it sends) must still be heard, whichever side of the contact the engine tells first.

#include <vector>

#include "engine/core/ref.h"

namespace vt::rope::level_objects {

class SwallowedArrows {
 public:
  void add(GameObject& arrow) { pending_.emplace_back(&arrow); }
  // Deactivates every arrow added so far.
  void flush();

 private:
  std::vector<ObjectRef> pending_;
};

// Whether a collider's object is an arrow.
bool isArrow(const GameObject& object);

}  // namespace vt::rope::level_objects
