#pragma once
// The rectangle of a UI element inside its parent's rectangle. The anchors pick a point or
// box of the parent (0..1 fractions), `sizeDelta` is the size beyond the anchor box,
// `anchoredPosition` puts the pivot relative to the anchors' reference point, and `pivot`
// (0..1 of the own size) is the point the element scales and turns around.
//
// The layout pass writes the result into the transform's local position, so tweens and code
// may move UI elements through the transform: a move made that way is taken back into
// `anchoredPosition` at the next layout. A scene sets anchoredPosition, not the transform.

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace vt {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The rectangle in the element's own units (pivot at the origin), as of the last layout.
  const UiRect& rect() const { return rect_; }
  // Lays the element out inside `parentRect` (the parent's own rectangle).
  UiRect layout(const UiRect& parentRect);
  // The point of `parentRect` that `anchoredPosition` is measured from.
  Vec2 anchorReference(const UiRect& parentRect) const;
  // The four corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
  void screenCorners(Vec2 out[4]) const;
  Vec2 screenCenter() const;
  // Inverse of the element's placement: a screen point in the element's own units; empty when
  // the element is squashed flat (a scale of 0), which nothing can point at.
  std::optional<Vec2> screenToLocal(Vec2 screen) const;

 private:
  UiRect rect_;
  Vec2 laidOut_;  // the local position the last layout wrote
  bool hasLayout_ = false;
};

}  // namespace vt
