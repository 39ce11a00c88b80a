/*
 * Tracks whether a control is pressed and usable, and puts the matching look on its graphic.
 * Pointer events only set pressed_; refreshLook later combines it with isInteractable and writes
 * stateTint and stateSprite, leaving the graphic's own sprite alone.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/render/enabled_list.h"
#include "engine/ui/canvas_group.h"

namespace vt {

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>())
      if (!g->interactable) return false;
  return true;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

void Selectable::pointerDown(Vec2) {
  pressed_ = true;
}
void Selectable::pointerDrag(Vec2) {}
void Selectable::pointerUp(Vec2, bool) {
  pressed_ = false;
}

void Selectable::refreshLook() {
  Graphic* g = graphic();
  if (!g) return;
  bool enabled = isInteractable();
  // Both are reset first, so a look from an earlier state or transition does not linger, such as
  // the pressed sprite after release.
  g->stateTint = Color::white();
  g->stateSprite = {};
  if (transition == Transition::ColorTint) {
    // Disabled wins over pressed.
    Color c = !enabled ? disabledColor : pressed_ ? pressedColor : normalColor;
    float m = colorMultiplier;
    g->stateTint = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
                    std::min(1.0f, c.a * m)};
  } else if (transition == Transition::SpriteSwap) {
    if (!enabled && disabledSprite.valid()) g->stateSprite = disabledSprite;
    if (enabled && pressed_ && pressedSprite.valid()) g->stateSprite = pressedSprite;
  }
}

void Selectable::OnEnable() {
  EnabledList<Selectable>::add(this);
}

void Selectable::OnDisable() {
  EnabledList<Selectable>::remove(this);
  // Cleared before the refresh, so a control switched off in mid-press does not come back looking
  // pressed.
  pressed_ = false;
  refreshLook();
}

}  // namespace vt
