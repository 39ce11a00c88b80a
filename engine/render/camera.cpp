#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/enabled_list.h"
#include "engine/render/screen.h"

namespace vt {

void Camera::OnEnable() {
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

Vec2 Camera::halfExtent() const {
  float h = std::max(1e-4f, orthographicSize);
  return {h * aspect(), h};
}

Vec3 Camera::worldToViewportPoint(Vec3 p) const {
  Vec3 c = transform().position();
  Vec2 e = halfExtent();
  return {(p.x - c.x) / (2 * e.x) + 0.5f, (p.y - c.y) / (2 * e.y) + 0.5f, p.z - c.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  Vec3 c = transform().position();
  Vec2 e = halfExtent();
  return {c.x + (v.x - 0.5f) * 2 * e.x, c.y + (v.y - 0.5f) * 2 * e.y, c.z + v.z};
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
  Vec2 c = transform().position().xy();
  Vec2 e = halfExtent();
  min = c - e;
  max = c + e;
}

Affine2 Camera::worldToFrame() const {
  Vec2 c = transform().position().xy();
  float ppu = pixelsPerUnit();
  float w = float(pixelWidth()), h = float(pixelHeight());
  return {ppu, 0, 0, -ppu, w / 2 - c.x * ppu, h / 2 + c.y * ppu};
}

}  // namespace vt
