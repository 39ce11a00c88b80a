#pragma once
// Shows, hides and tints an object's sprite: its SpriteRenderer when it has one, otherwise a
// SpriteLook record (objects drawn some other way, and tests) that the state dump shows.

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
// The record of an object without a SpriteRenderer; null when none was written.
const SpriteLook* spriteLookOf(const GameObject& object);

}  // namespace vt::rope
