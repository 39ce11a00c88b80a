#pragma once
// An icon that follows a slider: the object's Image shows `offSprite` while the slider stands
// at its minimum (a volume at 0) and `onSprite` otherwise.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace vt {

class Slider;

class SliderIcon : public Component {
 public:
  Ref<Slider> slider;
  Sprite onSprite;
  Sprite offSprite;

  void Start() override { follow(); }
  void LateUpdate() override { follow(); }

 private:
  void follow();
};

}  // namespace vt
