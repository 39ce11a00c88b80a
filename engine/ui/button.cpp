/*
 * Turns a press and release inside the button into a click, reported with the transform's path.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace vt {

void Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke(transform().path());
}

void Button::pointerUp(Vec2 screen, bool inside) {
  // Read first, since the base call handles the release.
  bool wasPressed = isPressed();
  Selectable::pointerUp(screen, inside);
  if (wasPressed && inside) click();
}

}  // namespace vt
