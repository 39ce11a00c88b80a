/*
 * Fits an orthographic view to the frame and converts points between world, viewport, screen and
 * frame pixels. The conversions all rest on viewCenter() and viewHalfHeight(), which apply the
 * play area's shift and scale, so picking and drawing agree. Those in turn depend on the home view
 * recorded at the first OnEnable(); before that, the current position and size stand in for it.
 * Enabled cameras sit in a list shared by all worlds, which lookups filter by world.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/enabled_list.h"
#include "engine/render/screen.h"

namespace vt {

void FieldTraits<PlayArea>::read(const nlohmann::json& j, PlayArea& out, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_object()) return ctx.fail("expected {\"min\": [x, y], \"max\": [x, y]}");
  for (auto& [key, value] : j.items())
    if (key != "min" && key != "max") return ctx.fail("unknown key '" + key + "' (min, max)");
  if (!j.contains("min") || !j.contains("max")) return ctx.fail("needs both min and max");
  // Read into a temporary so that a rejected rectangle leaves the caller's value alone.
  PlayArea area;
  FieldTraits<Vec2>::read(j["min"], area.min, ctx);
  FieldTraits<Vec2>::read(j["max"], area.max, ctx);
  if (area.empty()) return ctx.fail("max must be above and to the right of min");
  out = area;
}

nlohmann::json FieldTraits<PlayArea>::write(const PlayArea& v, WriteContext& ctx) {
  // An empty area is written as null, which read() turns back into an empty one.
  if (v.empty()) return nullptr;
  return {{"min", FieldTraits<Vec2>::write(v.min, ctx)},
          {"max", FieldTraits<Vec2>::write(v.max, ctx)}};
}

void Camera::OnEnable() {
  // Taken once only: a camera that has moved or zoomed and is then disabled and enabled again
  // keeps its first home.
  if (!homeKnown_) {
    homeCenter_ = transform().position().xy();
    homeSize_ = orthographicSize;
    homeKnown_ = true;
  }
  EnabledList<Camera>::add(this);
}
void Camera::OnDisable() {
  EnabledList<Camera>::remove(this);
}

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : EnabledList<Camera>::all()) {
    if (&c->world() != w) continue;
    if (c->compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
  std::vector<Camera*> out;
  for (Camera* c : EnabledList<Camera>::all())
    if (&c->world() == &world) out.push_back(c);
  // A stable sort, so cameras of equal depth keep their order in the enabled list.
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}

float Camera::fitScale() const {
  if (playArea.empty()) return 1;
  float size = std::max(1e-4f, homeKnown_ ? homeSize_ : orthographicSize);
  Vec2 half = (playArea.max - playArea.min) * 0.5f;
  // Measured against the home size, so later zooming still changes the view. A 20 by 10 area at
  // home size 5 and aspect 1 gives max(5, 10) / 5 = 2; zooming to 2.5 then shows a half height of
  // 5.
  return std::max(half.y, half.x / aspect()) / size;
}

float Camera::viewHalfHeight() const {
  // The lower bound keeps pixelsPerUnit() and the viewport conversions from dividing by zero when
  // the size is zero or negative.
  return std::max(1e-4f, orthographicSize * fitScale());
}

Vec2 Camera::viewCenter() const {
  Vec2 at = transform().position().xy();
  if (playArea.empty()) return at;
  Vec2 home = homeKnown_ ? homeCenter_ : at;
  // With home (0, 0), an area centred on (3, 0) and the camera now at (1, 0), the view is centred
  // on (4, 0).
  return at + (playArea.min + playArea.max) * 0.5f - home;
}

Vec2 Camera::halfExtent() const {
  float h = viewHalfHeight();
  return {h * aspect(), h};
}

Vec3 Camera::worldToViewportPoint(Vec3 p) const {
  Vec2 c = viewCenter();
  Vec2 e = halfExtent();
  return {(p.x - c.x) / (2 * e.x) + 0.5f, (p.y - c.y) / (2 * e.y) + 0.5f,
          p.z - transform().position().z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  Vec2 c = viewCenter();
  Vec2 e = halfExtent();
  return {c.x + (v.x - 0.5f) * 2 * e.x, c.y + (v.y - 0.5f) * 2 * e.y,
          transform().position().z + v.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
  return viewportToScreenPoint(worldToViewportPoint(p));
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
  return viewportToWorldPoint(screenToViewportPoint(s));
}

void Camera::viewBounds(Vec2& min, Vec2& max) const {
  Vec2 c = viewCenter();
  Vec2 e = halfExtent();
  min = c - e;
  max = c + e;
}

Affine2 Camera::worldToFrame() const {
  Vec2 c = viewCenter();
  float ppu = pixelsPerUnit();
  float w = float(pixelWidth()), h = float(pixelHeight());
  // The negative y scale turns world up into frame down, and the offsets put the view's centre
  // mid-frame: at height 600, 60 pixels per unit and centre y 0, world y 5 lands on 300 - 300 = 0,
  // the top edge.
  return {ppu, 0, 0, -ppu, w / 2 - c.x * ppu, h / 2 + c.y * ppu};
}

}  // namespace vt
