/*
 * Records the object's path as timed points and draws them as one stroke. LateUpdate() drops old
 * points and adds new ones; draw() works on a copy and derives width and colour from each point's
 * age.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/draw_context.h"
#include "engine/render/line_material.h"
#include "engine/render/stroke.h"

namespace vt {

void TrailRenderer::LateUpdate() {
  double now = Time::time();
  // Runs before the emitting check, so a trail that has stopped emitting still fades away.
  std::erase_if(points_, [&](const Point& p) { return now - p.time > double(time); });
  if (!emitting) return;
  Vec2 here = transform().position().xy();
  if (points_.empty() || distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

bool TrailRenderer::worldBounds(Vec2& min, Vec2& max) const {
  Vec2 head = transform().position().xy();
  min = max = head;
  for (const Point& p : points_) {
    min = {std::min(min.x, p.position.x), std::min(min.y, p.position.y)};
    max = {std::max(max.x, p.position.x), std::max(max.y, p.position.y)};
  }
  // Pads by the full larger width, more than the half width on each side of the line.
  float pad = std::max(startWidth, endWidth);
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

void TrailRenderer::draw(DrawContext& ctx) {
  if (points_.empty() || time <= 0) return;
  double now = Time::time();
  std::vector<Point> pts = points_;
  Vec2 head = transform().position().xy();
  // Joins the trail to the object between recordings; only the copy gets this point.
  if (emitting && distance(pts.back().position, head) > 1e-4f) pts.push_back({head, now});
  if (pts.size() < 2) return;
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += distance(pts[i - 1].position, pts[i].position);
  float along = 0;
  std::vector<StrokePoint> stroke;
  stroke.reserve(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i) along += distance(pts[i - 1].position, pts[i].position);
    // Time is above 0 here. At a quarter of it, widths 0.3 to 0 give 0.225.
    float age = mathf::clamp01(float(now - pts[i].time) / time);  // 0 at the object, 1 at the tail
    stroke.push_back({ctx.worldToFrame.apply(pts[i].position),
                      mathf::lerpUnclamped(startWidth, endWidth, age) * ctx.pixelsPerUnit,
                      lerp(startColor, endColor, age), total > 0 ? along / total : 0});
  }
  drawStroke(ctx.draw, stroke,
             lineTile(ctx, material, (startWidth + endWidth) / 2 * ctx.pixelsPerUnit));
}

}  // namespace vt
