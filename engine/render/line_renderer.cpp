/*
 * Turns the stored points into a world-space polyline and strokes it. Drawing and bounds both
 * start from worldPoints(), so they agree on the space conversion and on the closing point of a
 * loop. draw() then measures the distance along that polyline, from which each point gets its
 * width, colour and texture coordinate.
 */
#include "engine/render/line_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/builtin_textures.h"
#include "engine/render/draw_context.h"
#include "engine/render/line_material.h"
#include "engine/render/stroke.h"

namespace vt {

void LineRenderer::setPositionCount(int count) {
  count = std::max(0, count);
  // New points copy the last one; an empty line has none to copy and grows from the origin.
  Vec3 fill = positions.empty() ? Vec3{} : positions.back();
  positions.resize(size_t(count), fill);
}

void LineRenderer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[size_t(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3{};
}

std::vector<Vec2> LineRenderer::worldPoints() const {
  std::vector<Vec2> out;
  out.reserve(positions.size() + 1);
  for (const Vec3& p : positions)
    out.push_back(useWorldSpace ? p.xy() : transform().transformPoint(p).xy());
  // Three points become four here; two stay open, since closing them would only retrace the
  // segment.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

bool LineRenderer::worldBounds(Vec2& min, Vec2& max) const {
  std::vector<Vec2> pts = worldPoints();
  if (pts.empty()) return false;
  float pad = std::max(startWidth, endWidth);
  min = max = pts[0];
  for (const Vec2& p : pts) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

void LineRenderer::draw(DrawContext& ctx) {
  std::vector<Vec2> pts = worldPoints();
  if (pts.size() < 2) return;
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + distance(pts[i - 1], pts[i]);
  float total = along.back();
  // Points that all coincide have no length, and t below would divide by zero.
  if (total <= 0) return;
  // The floor keeps the Tile division finite when both widths are zero.
  float averageWidth = std::max(1e-4f, (startWidth + endWidth) / 2);
  std::vector<StrokePoint> stroke;
  stroke.reserve(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    float t = along[i] / total;
    float width = mathf::lerpUnclamped(startWidth, endWidth, t);
    float u = textureMode == LineTextureMode::Stretch ? t * textureScale.x
                                                      : along[i] / averageWidth * textureScale.x;
    stroke.push_back({ctx.worldToFrame.apply(pts[i]), width * ctx.pixelsPerUnit,
                      lerp(startColor, endColor, t), u});
  }
  drawStroke(ctx.draw, stroke, lineTile(ctx, material, averageWidth * ctx.pixelsPerUnit));
}

}  // namespace vt
