/*
 * Caches each renderer's flat placement against the global transform stamp, tests its bounds
 * against its world's cameras, and keeps it in the enabled list between OnEnable and OnDisable.
 */
#include "engine/render/renderer2d.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/enabled_list.h"

namespace vt {

// Maps the origin and both unit axis ends, dropping z: scale 2 moved to (5, 2) gives (5, 2), (7,
// 2), (5, 4).
Affine2 worldAffine(const Transform& t) {
  Vec3 o = t.transformPoint({0, 0, 0});
  Vec3 x = t.transformPoint({1, 0, 0});
  Vec3 y = t.transformPoint({0, 1, 0});
  return Affine2::fromPoints(o.xy(), x.xy(), y.xy());
}

const Affine2& Renderer2D::place() const {
  const Transform& t = transform();
  uint64_t now = Transform::currentStamp();
  if (placedBy_ != &t || t.chainStamp() > placedAt_) {
    placement_ = worldAffine(t);
    placedBy_ = &t;
  }
  // Advanced even when the placement was kept, so placement() can skip the chain walk until some
  // transform changes.
  placedAt_ = now;  // good as of now: a later change gets a later stamp
  return placement_;
}

int Renderer2D::unknownLayer() const {
  static std::set<std::string> reported;
  if (reported.insert(sortingLayerName).second)
    logWarning("render", "'{}': unknown sorting layer '{}', drawn as Default", gameObject().name(),
               sortingLayerName);
  return 1;
}

bool Renderer2D::worldBounds(Vec2&, Vec2&) const {
  return false;
}

// Touching edges count as overlap.
bool Renderer2D::isVisible() const {
  Vec2 lo, hi;
  if (!isActiveAndEnabled() || !worldBounds(lo, hi)) return false;
  for (Camera* c : Camera::allCameras(world())) {
    Vec2 vmin, vmax;
    c->viewBounds(vmin, vmax);
    if (lo.x <= vmax.x && hi.x >= vmin.x && lo.y <= vmax.y && hi.y >= vmin.y) return true;
  }
  return false;
}

// Enabling again takes a higher number, so the renderer then sorts after its equals.
void Renderer2D::OnEnable() {
  static uint64_t counter = 0;
  sequence_ = ++counter;
  EnabledList<Renderer2D>::add(this);
}

void Renderer2D::OnDisable() {
  EnabledList<Renderer2D>::remove(this);
}

}  // namespace vt
