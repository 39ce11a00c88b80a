/*
 * Keeps a value in its range and converts between pointer positions, values and anchors. A press
 * or drag goes through dragTo to a 0..1 fraction, then through setNormalizedValue to setValue,
 * which notifies. updateVisuals goes the other way and changes anchors only, so a layout must
 * follow before anything moves.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace vt {

float Slider::clampValue(float v) const {
  // The range may run backwards, with minValue above maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
}

void Slider::setValue(float v) {
  float next = clampValue(v);
  // Compared after clamping, so dragging on past an end does not notify again.
  if (next == value_) return;
  value_ = next;
  onValueChanged.invoke(transform().path(), value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (std::fabs(maxValue - minValue) < 1e-9f) return 0;
  return mathf::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::updateVisuals() {
  float n = normalizedValue();
  bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = horizontal ? 0 : 1;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  // At 0.3 the fill spans 0..0.3, or 0.7..1 when reversed, with the handle at 0.7.
  if (RectTransform* fill = fillRect.get()) {
    set(fill->anchorMin, reversed ? 1 - n : 0);
    set(fill->anchorMax, reversed ? 1 : n);
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed ? 1 - n : n;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
}

void Slider::dragTo(Vec2 screen) {
  // The parent is measured because the handle itself moves with the value.
  const RectTransform* area = nullptr;
  for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
    if (RectTransform* rt = r->get())
      if (Transform* p = rt->transform().parent())
        if ((area = p->gameObject().getComponent<RectTransform>())) break;
  if (!area) area = getComponent<RectTransform>();
  if (!area) return;
  std::optional<Vec2> at = area->screenToLocal(screen);
  if (!at) return;
  Vec2 local = *at;
  const UiRect& r = area->rect();
  bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float len = horizontal ? r.size().x : r.size().y;
  if (len <= 0) return;
  // In an area 200 wide with its pivot centred, local x 50 gives 150 / 200 = 0.75, or 0.25
  // reversed.
  float t = mathf::clamp01(((horizontal ? local.x - r.min.x : local.y - r.min.y)) / len);
  setNormalizedValue(reversed ? 1 - t : t);
}

void Slider::pointerDown(Vec2 screen) {
  Selectable::pointerDown(screen);
  dragTo(screen);
}

void Slider::pointerDrag(Vec2 screen) {
  if (isPressed()) dragTo(screen);
}

}  // namespace vt
