/*
 * Gives drawn UI elements their rectangle, hit test, final colour and mapping to the frame.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace vt {

Affine2 uiToFrame(const Transform& t, int screenHeight) {
  // Flips y, since frame rows run down: at height 1080, y 100 becomes 980.
  Affine2 screenToFrame{1, 0, 0, -1, 0, float(screenHeight)};
  Vec3 o = t.transformPoint({0, 0, 0});
  Vec3 x = t.transformPoint({1, 0, 0});
  Vec3 y = t.transformPoint({0, 1, 0});
  // The origin and one unit step along each axis fix the whole affine map, rotation and parent
  // scales included.
  return screenToFrame * Affine2::fromPoints(o.xy(), x.xy(), y.xy());
}

RectTransform* Graphic::rectTransform() const {
  return getComponent<RectTransform>();
}

UiRect Graphic::rect() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect() : UiRect{};
}

bool Graphic::containsScreenPoint(Vec2 screen) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Empty when the point has no local position, which counts as a miss.
  std::optional<Vec2> local = rt->screenToLocal(screen);
  return local && rt->rect().contains(*local);
}

Color Graphic::drawColor(const UiDrawContext& ctx) const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
          color.a * stateTint.a * ctx.alpha};
}

}  // namespace vt
