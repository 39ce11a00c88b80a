#include "engine/render/draw_list.h"

#include <cmath>

#include "engine/render/bitmap.h"

namespace vt {

namespace {
constexpr PixelRect kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

PixelRect boundsOf(const Vec2* points, size_t n) {
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
  }
  if (!(x0 > -1e9f && x1 < 1e9f && y0 > -1e9f && y1 < 1e9f)) return kEverywhere;
  return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
          int(std::ceil(y1)) + 1};
}
}  // namespace

void DrawList::reset() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::clear(Color color) {
  reset();
  color.a = 1;
  commands_.push_back({Kind::Fill, kEverywhere, color, kEverywhere, nullptr, {}, 0, 0});
}

void DrawList::fill(const PixelRect& rect, Color color) {
  if (rect.empty() || color.a <= 0) return;
  commands_.push_back({Kind::Fill, rect, color, rect, nullptr, {}, 0, 0});
}

void DrawList::bitmap(const Bitmap& source, const PixelRect& srcRect, const Affine2& map,
                      Color tint) {
  if (srcRect.empty() || tint.a <= 0 || source.empty()) return;
  Vec2 c[4] = {map.apply({float(srcRect.x0), float(srcRect.y0)}),
               map.apply({float(srcRect.x1), float(srcRect.y0)}),
               map.apply({float(srcRect.x1), float(srcRect.y1)}),
               map.apply({float(srcRect.x0), float(srcRect.y1)})};
  commands_.push_back({Kind::Bitmap, boundsOf(c, 4), tint, srcRect, &source, map, 0, 0});
}

void DrawList::triangles(const Bitmap* texture, std::span<const RasterVertex> vertices,
                         std::span<const int> indices) {
  if (vertices.empty() || indices.size() < 3) return;
  size_t base = vertices_.size(), first = indices_.size();
  Vec2 lo = vertices[0].position, hi = lo;
  for (const RasterVertex& v : vertices) {
    vertices_.push_back(v);
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  for (int i : indices)
    indices_.push_back(i >= 0 && size_t(i) < vertices.size() ? int(base) + i : -1);
  Vec2 box[2] = {lo, hi};
  commands_.push_back(
      {Kind::Triangles, boundsOf(box, 2), {}, {}, texture, {}, first, indices.size()});
}

void DrawList::replay(FrameView frame) const {
  for (const Command& c : commands_) {
    if (c.bounds.intersect(frame.clip).empty()) continue;
    switch (c.kind) {
      case Kind::Fill:
        fillRect(frame, c.rect, c.color);
        break;
      case Kind::Bitmap:
        drawBitmap(frame, *c.bitmap, c.rect, c.map, c.color);
        break;
      case Kind::Triangles:
        drawTriangles(frame, c.bitmap, vertices_,
                      std::span<const int>(indices_.data() + c.first, c.count));
        break;
    }
  }
}

}  // namespace vt
