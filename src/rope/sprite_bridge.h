#pragma once
// Shows, hides and tints an object's sprite. The render layer's sprite component is wired
// here; the last look set per object is also kept in a SpriteLook component for the state
// dump and tests.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vt::rope {

class SpriteLook : public Component {
 public:
  bool shown = true;
  Color color = Color::white();
};

void setSpriteShown(GameObject& object, bool shown);
void setSpriteColor(GameObject& object, Color color);
const SpriteLook* spriteLookOf(const GameObject& object);

}  // namespace vt::rope
