#pragma once
// A value between minValue and maxValue set by dragging. `fillRect` stretches from the start
// to the value and `handleRect` sits at it (their anchors are set by the slider); the drag
// area is the handle's parent rectangle (else the fill's parent, else the slider's own).

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace vt {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                          "TopToBottom"};
};
template <>
struct FieldTraits<SliderDirection> : NamedEnumTraits<SliderDirection> {};

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); onValueChanged runs when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }

  // Sets the fill's and handle's anchors to the value; called before each layout.
  void updateVisuals();

  void pointerDown(Vec2 screen) override;
  void pointerDrag(Vec2 screen) override;

 private:
  float clampValue(float v) const;
  void dragTo(Vec2 screen);
  float value_ = 0;
};

}  // namespace vt
