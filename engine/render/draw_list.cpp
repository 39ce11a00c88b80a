#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"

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

void DrawList::rewind(const Mark& m) {
  commands_.resize(std::min(m.commands, commands_.size()));
  vertices_.resize(std::min(m.vertices, vertices_.size()));
  indices_.resize(std::min(m.indices, indices_.size()));
}

void DrawList::clear(Color color) {
  reset();
  color.a = 1;
  commands_.push_back(
      {Kind::Fill, kEverywhere, kEverywhere, color, kEverywhere, nullptr, {}, 0, 0});
}

void DrawList::fill(const PixelRect& rect, Color color) {
  if (rect.empty() || color.a <= 0) return;
  bool opaque = (packPremultiplied(color) >> 24) == 255;
  commands_.push_back(
      {Kind::Fill, rect, opaque ? rect : PixelRect{}, color, rect, nullptr, {}, 0, 0});
}

void DrawList::bitmap(const Bitmap& source, const PixelRect& srcRect, const Affine2& map,
                      Color tint) {
  if (srcRect.empty() || tint.a <= 0 || source.empty()) return;
  Vec2 c[4] = {map.apply({float(srcRect.x0), float(srcRect.y0)}),
               map.apply({float(srcRect.x1), float(srcRect.y0)}),
               map.apply({float(srcRect.x1), float(srcRect.y1)}),
               map.apply({float(srcRect.x0), float(srcRect.y1)})};
  commands_.push_back({Kind::Bitmap, boundsOf(c, 4), opaqueFrameRect(source, srcRect, map, tint),
                       tint, srcRect, &source, map, 0, 0});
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
      {Kind::Triangles, boundsOf(box, 2), {}, {}, {}, texture, {}, first, indices.size()});
}

namespace {
constexpr int kRowsPerMask = 8;

// Bits [c0, c1) of a 64-bit mask.
uint64_t columnBits(int c0, int c1) {
  c0 = std::clamp(c0, 0, 64), c1 = std::clamp(c1, 0, 64);
  if (c0 >= c1) return 0;
  uint64_t upTo = c1 == 64 ? ~uint64_t(0) : (uint64_t(1) << c1) - 1;
  return upTo & ~((uint64_t(1) << c0) - 1);
}
}  // namespace

void DrawList::findCovered(const FrameView& frame, int columnWidth, int groups,
                           std::vector<uint64_t>& masks) const {
  const PixelRect& clip = frame.clip;
  masks.assign(commands_.size() * size_t(groups), 0);
  std::vector<uint64_t> covered(size_t(groups), 0);
  for (size_t i = commands_.size(); i-- > 0;) {
    std::copy(covered.begin(), covered.end(), masks.begin() + ptrdiff_t(i * size_t(groups)));
    const PixelRect& o = commands_[i].opaque;
    if (o.empty() || o.intersect(clip).empty()) continue;
    // Whole columns inside the opaque part; the frame's last column may be narrower.
    int c0 = (std::max(o.x0, 0) + columnWidth - 1) / columnWidth;
    int c1 = o.x1 >= frame.width ? 64 : o.x1 / columnWidth;
    uint64_t bits = columnBits(c0, c1);
    if (!bits) continue;
    for (int g = 0; g < groups; ++g) {
      int y0 = clip.y0 + g * kRowsPerMask, y1 = std::min(clip.y1, y0 + kRowsPerMask);
      if (o.y0 <= y0 && y1 <= o.y1) covered[size_t(g)] |= bits;
    }
  }
}

void DrawList::replay(FrameView frame, bool cull) const {
  const PixelRect& clip = frame.clip;
  if (clip.empty()) return;
  int groups = (clip.y1 - clip.y0 + kRowsPerMask - 1) / kRowsPerMask;
  int columnWidth = std::max(1, (frame.width + 63) / 64);
  thread_local std::vector<uint64_t> masks;
  if (cull) findCovered(frame, columnWidth, groups, masks);
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    PixelRect area = c.bounds.intersect(clip);
    if (area.empty()) continue;
    CoverMask cover{clip.y0, kRowsPerMask, columnWidth,
                    cull ? masks.data() + i * size_t(groups) : nullptr};
    if (cull) {
      // Nothing left to draw when every group of rows it touches is covered where it lies.
      uint64_t need = columnBits(area.x0 / columnWidth, (area.x1 - 1) / columnWidth + 1);
      bool hidden = true;
      for (int y = area.y0; y < area.y1 && hidden; y += kRowsPerMask - (y - clip.y0) % kRowsPerMask)
        hidden = (cover.at(y) & need) == need;
      if (hidden) continue;
    }
    const CoverMask* mask = cull ? &cover : nullptr;
    switch (c.kind) {
      case Kind::Fill:
        fillRect(frame, c.rect, c.color, mask);
        break;
      case Kind::Bitmap:
        drawBitmap(frame, *c.bitmap, c.rect, c.map, c.color, mask);
        break;
      case Kind::Triangles:
        drawTriangles(frame, c.bitmap, vertices_,
                      std::span<const int>(indices_.data() + c.first, c.count));
        break;
    }
  }
}

}  // namespace vt
