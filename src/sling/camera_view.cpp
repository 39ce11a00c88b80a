/*
 * Converts points between screen pixels, viewport fractions and world units for an orthographic
 * camera. Screen conversions use the object's render Camera when it has one and otherwise go
 * through the viewport pair, scaled by the screen size. The viewport pair uses just the camera's
 * position, its orthographic size and a fixed 16:9 shape. The size is looked up in the Camera
 * component's field first and then in a map keyed by object. The variants without a camera
 * argument look up the main camera on every call.
 */
#include "src/sling/camera_view.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "src/sling/presentation.h"

namespace vt::sling::view {
namespace {

constexpr float kDefaultSize = 5;

// Sizes of cameras without a Camera component, by object; stale entries are harmless since
// ids are never reused with the same generation.
std::map<uint64_t, float>& fallbackSizes() {
  static std::map<uint64_t, float> sizes;
  return sizes;
}

// Index in the upper half, generation in the lower: index 3, generation 2 gives 0x300000002. The
// cast must come before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t keyOf(const GameObject& camera) {
  return (uint64_t(camera.id().index) << 32) | camera.id().generation;
}

// The shape the levels were drawn for: the camera's own frame has it at every window shape.
constexpr float kDrawnAspect = 16.0f / 9.0f;

}  // namespace

GameObject* mainCamera() {
  if (!World::current()) return nullptr;
  if (GameObject* cam = World::current()->findWithTag("MainCamera")) return cam;
  return World::current()->find("Main Camera");
}

float orthographicSize(const GameObject& camera) {
  // A field that is missing or holds no number falls through to the stored size, then to the
  // default.
  if (auto j = look::getField(&camera, "Camera", "orthographicSize"); j && j->is_number())
    return j->get<float>();
  auto& sizes = fallbackSizes();
  auto it = sizes.find(keyOf(camera));
  return it == sizes.end() ? kDefaultSize : it->second;
}

void setOrthographicSize(GameObject& camera, float size) {
  // The map is written only when the field could not be set, matching the order in which
  // orthographicSize() reads.
  if (look::setField(&camera, "Camera", "orthographicSize", size)) return;
  fallbackSizes()[keyOf(camera)] = size;
}

void forgetFallbackSizes() {
  fallbackSizes().clear();
}

Vec2 screenSize() {
  return {float(Screen::width()), float(Screen::height())};
}

Vec3 screenToWorld(const GameObject& camera, Vec3 screen) {
  if (const auto* cam = camera.getComponent<Camera>()) return cam->screenToWorldPoint(screen);
  Vec2 size = screenSize();
  return viewportToWorld(camera, {screen.x / size.x, screen.y / size.y, screen.z});
}

Vec3 worldToScreen(const GameObject& camera, Vec3 world) {
  if (const auto* cam = camera.getComponent<Camera>()) return cam->worldToScreenPoint(world);
  Vec3 v = worldToViewport(camera, world);
  Vec2 size = screenSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

Vec3 worldToViewport(const GameObject& camera, Vec3 world) {
  float size = orthographicSize(camera);
  Vec3 c = camera.transform().position();
  // With size 5 and the camera at y = 0, world y = 5 gives (5 / 5 + 1) / 2 = 1 and y = 0 gives
  // 0.5. z becomes an unscaled offset from the camera, and the size must not be zero.
  return {((world.x - c.x) / (size * kDrawnAspect) + 1) / 2, ((world.y - c.y) / size + 1) / 2,
          world.z - c.z};
}

Vec3 viewportToWorld(const GameObject& camera, Vec3 viewport) {
  float size = orthographicSize(camera);
  Vec3 c = camera.transform().position();
  // Exact inverse of worldToViewport(): with size 5, viewport x = 1 lands 5 * 16 / 9, about 8.89
  // units, right of the camera.
  return {c.x + (viewport.x * 2 - 1) * size * kDrawnAspect, c.y + (viewport.y * 2 - 1) * size,
          c.z + viewport.z};
}

float mainOrthographicSize() {
  GameObject* cam = mainCamera();
  return cam ? orthographicSize(*cam) : kDefaultSize;
}

Vec3 screenToWorldPoint(Vec3 screen) {
  GameObject* cam = mainCamera();
  return cam ? screenToWorld(*cam, screen) : screen;
}

Vec3 worldToScreenPoint(Vec3 world) {
  GameObject* cam = mainCamera();
  return cam ? worldToScreen(*cam, world) : world;
}

Vec3 worldToViewportPoint(Vec3 world) {
  GameObject* cam = mainCamera();
  return cam ? worldToViewport(*cam, world) : world;
}

Vec3 viewportToWorldPoint(Vec3 viewport) {
  GameObject* cam = mainCamera();
  return cam ? viewportToWorld(*cam, viewport) : viewport;
}

}  // namespace vt::sling::view
