#pragma once
// An orthographic camera: it looks along +z at the x-y plane from its transform's position
// (its rotation is not used). `orthographicSize` is half the view height in world units; the
// width follows the frame's aspect. Screen points are pixels with the origin bottom-left and
// y up; viewport points run 0..1 over the view. A point's z is its distance in front of the
// camera (world z - camera z).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/affine.h"
#include "engine/render/named_enum.h"

namespace vt {

enum class CameraClearFlags { SolidColor, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr const char* names[] = {"SolidColor", "Nothing"};
};
template <>
struct FieldTraits<CameraClearFlags> : NamedEnumTraits<CameraClearFlags> {};

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = -1;      // cameras draw in increasing depth
  int cullingMask = -1;  // bit n set: objects of layer n are drawn

  // The enabled camera tagged "MainCamera" of the current world, else its first enabled
  // camera; null without one.
  static Camera* main();
  // The enabled cameras of `world`, in drawing order.
  static std::vector<Camera*> allCameras(const World& world);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
  float pixelsPerUnit() const { return float(pixelHeight()) / (2 * orthographicSize); }

  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  // The world rectangle in view.
  void viewBounds(Vec2& min, Vec2& max) const;
  // World x-y to frame pixels (origin top-left, y down), for drawing.
  Affine2 worldToFrame() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 halfExtent() const;
};

}  // namespace vt
