#pragma once
// Base of the UI controls the pointer operates (Button, Slider, Toggle). A control is
// interactable when its own flag and every enclosing CanvasGroup's allow it. Its look goes on
// `targetGraphic` (default: the Graphic on the same object): ColorTint multiplies the
// graphic's colour by the normal/pressed/disabled colour; SpriteSwap shows pressedSprite or
// disabledSprite instead of the graphic's sprite.

#include "engine/core/ref.h"
#include "engine/render/named_enum.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace vt {

enum class Transition { None, ColorTint, SpriteSwap };
template <>
struct EnumNames<Transition> {
  static constexpr const char* names[] = {"None", "ColorTint", "SpriteSwap"};
};
template <>
struct FieldTraits<Transition> : NamedEnumTraits<Transition> {};

class Selectable : public Component {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  Sprite pressedSprite;
  Sprite disabledSprite;
  Ref<Graphic> targetGraphic;

  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  Graphic* graphic() const;

  // Pointer events from the UI system, in screen pixels (y up). `inside` tells whether the
  // release happened over this control.
  virtual void pointerDown(Vec2 screen);
  virtual void pointerDrag(Vec2 screen);
  virtual void pointerUp(Vec2 screen, bool inside);
  // Puts the current look on the target graphic; called before each UI draw.
  void refreshLook();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace vt
