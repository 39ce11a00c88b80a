/*
 * Turns anchors, pivot and offsets into a rectangle and a transform position, then maps between
 * the element and the screen. layout does the work from the parent's rectangle, so a parent is
 * laid out before its children. The corner and centre queries read the stored rectangle, and the
 * screen queries go through the transform layout moved.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace vt {

namespace {
struct AnchorBox {
  Vec2 min, size;
};
AnchorBox anchorBox(const RectTransform& rt, const UiRect& parent) {
  Vec2 psize = parent.size();
  Vec2 amin{parent.min.x + psize.x * rt.anchorMin.x, parent.min.y + psize.y * rt.anchorMin.y};
  Vec2 amax{parent.min.x + psize.x * rt.anchorMax.x, parent.min.y + psize.y * rt.anchorMax.y};
  return {amin, amax - amin};
}
}  // namespace

Vec2 RectTransform::anchorReference(const UiRect& parent) const {
  AnchorBox box = anchorBox(*this, parent);
  return {box.min.x + box.size.x * pivot.x, box.min.y + box.size.y * pivot.y};
}

UiRect RectTransform::layout(const UiRect& parent) {
  // Anchors set apart stretch the element: in a parent 200 wide, anchors 0 and 1 with a sizeDelta
  // of -20 give 180.
  Vec2 size = anchorBox(*this, parent).size + sizeDelta;
  Vec2 reference = anchorReference(parent);
  Transform& t = transform();
  Vec3 local = t.localPosition();
  // Without this, the write below would undo a tween: laid out at x 50 and moved to 60,
  // anchoredPosition.x grows by 10.
  if (hasLayout_) {
    Vec2 moved = local.xy() - laidOut_;
    if (moved.sqrLength() > 1e-10f) anchoredPosition += moved;
  }
  Vec2 placed = reference + anchoredPosition;
  t.setLocalPosition({placed.x, placed.y, local.z});
  laidOut_ = placed;
  hasLayout_ = true;
  // Size 100 by 40 with pivot (0.5, 0) gives x -50..50 and y 0..40.
  rect_ = {{-pivot.x * size.x, -pivot.y * size.y},
           {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
  return rect_;
}

void RectTransform::screenCorners(Vec2 out[4]) const {
  const Transform& t = transform();
  out[0] = t.transformPoint(rect_.min).xy();
  out[1] = t.transformPoint(Vec2{rect_.min.x, rect_.max.y}).xy();
  out[2] = t.transformPoint(rect_.max).xy();
  out[3] = t.transformPoint(Vec2{rect_.max.x, rect_.min.y}).xy();
}

Vec2 RectTransform::screenCenter() const {
  return transform().transformPoint(rect_.center()).xy();
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 screen) const {
  const Transform& t = transform();
  Vec2 o = t.transformPoint({0, 0, 0}).xy();
  Vec2 x = t.transformPoint({1, 0, 0}).xy() - o;
  Vec2 y = t.transformPoint({0, 1, 0}).xy() - o;
  // x and y are the unit axes as seen on screen; Cramer's rule solves d = a * x + b * y for the
  // local point (a, b).
  float det = x.x * y.y - x.y * y.x;
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  Vec2 d = screen - o;
  return Vec2{(d.x * y.y - d.y * y.x) / det, (x.x * d.y - x.y * d.x) / det};
}

}  // namespace vt
