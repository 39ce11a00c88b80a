/*
 * Opens the promoted link on a tap and, in each late update, hides the strip while an active,
 * interactable control outside the banner overlaps it. The test compares upright boxes around the
 * screen corners, right after a forced layout. Hiding goes through the CanvasGroup, so the strip
 * object itself is not deactivated.
 */
#include "engine/services/house_banner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/services/store_links.h"
#include "engine/services/url_opener.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace vt {

namespace {

struct Box {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that merely touch do not overlap: a button ending at 50
  // leaves a strip starting at 50 visible.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Takes the smallest and largest corner values, so the corner order does not matter and a rotated
// rectangle gets its enclosing box.
Box screenBox(const RectTransform& r) {
  Vec2 c[4];
  r.screenCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

bool isUnder(const GameObject& o, const GameObject& root) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

}  // namespace

void HouseBanner::Act() {
  if (actionLink.empty()) return;
  if (StoreLinks::packageOf(actionLink))
    StoreLinks::open(actionLink);
  else
    openUrl(actionLink);
}

void HouseBanner::LateUpdate() {
  RectTransform* s = strip.get();
  if (!s) return;
  World& world = gameObject().world();
  // Lay out now, so a button that appeared this frame is seen before the frame is drawn.
  UiSystem::layout(world, Screen::width(), Screen::height());
  Box mine = screenBox(*s);
  bool covered = false;
  for (Selectable* b : world.findObjectsOfType<Selectable>()) {
    GameObject& o = b->gameObject();
    if (!o.activeInHierarchy() || !b->enabled() || !b->isInteractable()) continue;
    // The banner's own controls lie on the strip and would otherwise keep it hidden for good.
    if (isUnder(o, gameObject())) continue;
    auto* r = o.getComponent<RectTransform>();
    if (r && screenBox(*r).overlaps(mine)) {
      covered = true;
      break;
    }
  }
  covered_ = covered;
  if (auto* group = s->gameObject().getComponent<CanvasGroup>()) {
    group->alpha = covered ? 0.0f : 1.0f;
    group->blocksRaycasts = !covered;
    group->interactable = !covered;
  }
}

}  // namespace vt
