/*
 * Flips a switch on a completed click and makes its check mark follow the stored state.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace vt {

void Toggle::setIsOn(bool on) {
  // Setting the value it already has runs no bindings or listeners.
  if (on == on_) return;
  on_ = on;
  onValueChanged.invoke(transform().path(), on_);
}

void Toggle::updateVisuals() {
  if (Graphic* g = checkGraphic.get())
    if (g->enabled() != on_) g->setEnabled(on_);
}

void Toggle::pointerUp(Vec2 screen, bool inside) {
  bool wasPressed = isPressed();
  Selectable::pointerUp(screen, inside);
  if (wasPressed && inside && isInteractable()) setIsOn(!on_);
}

}  // namespace vt
