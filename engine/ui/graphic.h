#pragma once
// Base of the UI components that draw (Image, Text). `color` is the graphic's own colour (what
// fades change); a Selectable adds its pressed/disabled look on top without touching it.
// Graphics with `raycastTarget` catch the pointer: a press on one is taken by the UI.

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/core/fade_target.h"
#include "engine/ui/ui_rect.h"

namespace vt {

class RectTransform;
struct UiDrawContext;

class Graphic : public Component, public FadeTarget {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  virtual void drawUi(UiDrawContext& context) = 0;

  // The element's rectangle in its own units (empty without a RectTransform).
  UiRect rect() const;
  RectTransform* rectTransform() const;
  // Whether a screen point (pixels, y up) falls inside the rectangle.
  bool containsScreenPoint(Vec2 screen) const;

  Color fadeColor() const override { return color; }
  void setFadeColor(Color c) override { color = c; }

  // The look a Selectable puts on its target graphic: a colour multiplier and, when set, a
  // sprite shown instead of the graphic's own.
  Color stateTint = Color::white();
  Sprite stateSprite;
  // color × stateTint, with the canvas groups' alpha.
  Color drawColor(const UiDrawContext& context) const;
};

}  // namespace vt
