#pragma once
// A line through points, in world space or in the object's local space. Width and colour run
// from the start values to the end values along the line. `material` is "" (solid),
// "Dashed", "Dotted", or a sprite name whose picture repeats along the line; `textureScale.x`
// sets the repeats: over the whole line in Stretch mode, per width of line in Tile mode.

#include <string>
#include <vector>

#include "engine/render/named_enum.h"
#include "engine/render/renderer2d.h"

namespace vt {

enum class LineTextureMode { Stretch, Tile };
template <>
struct EnumNames<LineTextureMode> {
  static constexpr const char* names[] = {"Stretch", "Tile"};
};
template <>
struct FieldTraits<LineTextureMode> : NamedEnumTraits<LineTextureMode> {};

class LineRenderer : public Renderer2D {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  std::string material;
  Vec2 textureScale{1, 1};
  LineTextureMode textureMode = LineTextureMode::Stretch;

  int positionCount() const { return int(positions.size()); }
  // Grows with copies of the last point, or shrinks.
  void setPositionCount(int count);
  // Out-of-range indices are ignored (get returns the origin).
  void setPosition(int index, Vec3 position);
  Vec3 getPosition(int index) const;
  void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void setWidth(float start, float end) { startWidth = start, endWidth = end; }
  void setColors(Color start, Color end) { startColor = start, endColor = end; }

  void draw(DrawContext& context) override;
  bool worldBounds(Vec2& min, Vec2& max) const override;

 private:
  std::vector<Vec2> worldPoints() const;
};

}  // namespace vt
