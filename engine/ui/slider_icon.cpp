/*
 * Picks one of two sprites from a slider's value, at the start and again every LateUpdate.
 */
#include "engine/ui/slider_icon.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace vt {

void SliderIcon::follow() {
  const Slider* s = slider.get();
  auto* image = gameObject().getComponent<Image>();
  if (!s || !image) return;
  const Sprite& shown = s->value() > s->minValue ? onSprite : offSprite;
  // Assigned only on a change of name, so other frames leave the Image untouched.
  if (image->sprite.name != shown.name) image->sprite = shown;
}

}  // namespace vt
