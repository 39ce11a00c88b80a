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

// The world rectangle a scene must always show whole: {"min": [x, y], "max": [x, y]}. Empty
// (the default, or null) leaves the view to `orthographicSize` alone.
struct PlayArea {
  Vec2 min, max;
  bool empty() const { return !(max.x > min.x && max.y > min.y); }
  bool operator==(const PlayArea&) const = default;
};
template <>
struct FieldTraits<PlayArea> {
  static constexpr const char* typeName = "PlayArea";
  static void read(const nlohmann::json& j, PlayArea& out, ReadContext& ctx);
  static nlohmann::json write(const PlayArea& v, WriteContext& ctx);
};

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = -1;      // cameras draw in increasing depth
  int cullingMask = -1;  // bit n set: objects of layer n are drawn
  // With a play area, the view from where the scene places the camera (its home, at the size
  // it starts with) is the smallest view of the frame's shape that holds the whole area,
  // centred on it: the frame's extra width or height shows more of the world around it.
  // Moving or zooming the camera later moves and scales that view alike, so game code keeps
  // working in positions and `orthographicSize`.
  PlayArea playArea;

  // The enabled camera tagged "MainCamera" of the current world, else its first enabled
  // camera; null without one.
  static Camera* main();
  // The enabled cameras of `world`, in drawing order.
  static std::vector<Camera*> allCameras(const World& world);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
  // Half the height of the world in view: `orthographicSize` times the play area's fit.
  float viewHalfHeight() const;
  // The world point at the centre of the view: the camera's position, moved by as much as the
  // play area's centre lies off the camera's home.
  Vec2 viewCenter() const;
  // How much the play area widens the view at this frame's shape (1 without a play area).
  float fitScale() const;
  float pixelsPerUnit() const { return float(pixelHeight()) / (2 * viewHalfHeight()); }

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
  // Where the scene placed the camera and the size it started with, taken when it is first
  // enabled: the play area is fitted around this view.
  Vec2 homeCenter_;
  float homeSize_ = 0;
  bool homeKnown_ = false;
};

}  // namespace vt
