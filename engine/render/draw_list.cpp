#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"
#include "engine/render/span_kernels.h"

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
  bitmaps_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::rewind(const Mark& m) {
  commands_.resize(std::min(m.commands, commands_.size()));
  bitmaps_.resize(std::min(m.bitmaps, bitmaps_.size()));
  vertices_.resize(std::min(m.vertices, vertices_.size()));
  indices_.resize(std::min(m.indices, indices_.size()));
}

void DrawList::clear(Color color) {
  reset();
  color.a = 1;
  commands_.push_back(
      {Kind::Fill, kEverywhere, packPremultiplied(color), kEverywhere, nullptr, 0, 0});
}

void DrawList::fill(const PixelRect& rect, Color color) {
  if (rect.empty() || !(color.a > 0)) return;
  commands_.push_back({Kind::Fill, rect, packPremultiplied(color), rect, nullptr, 0, 0});
}

void DrawList::bitmap(const Bitmap& source, const PixelRect& srcRect, const Affine2& map,
                      Color tint) {
  if (source.empty()) return;
  BitmapDraw d;
  if (!d.prepare(source, srcRect, map, tint)) return;
  commands_.push_back({Kind::Bitmap, d.box(), {}, {}, nullptr, bitmaps_.size(), 0});
  bitmaps_.push_back(d);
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
  commands_.push_back({Kind::Triangles, boundsOf(box, 2), {}, {}, texture, first, indices.size()});
}

namespace {

// One bit per frame column of each row of a strip: set where later commands paint opaque.
struct Coverage {
  std::vector<uint64_t> bits;
  int words = 0, y0 = 0;

  void reset(const PixelRect& clip) {
    words = (clip.x1 + 63) / 64;
    y0 = clip.y0;
    bits.assign(size_t(words) * size_t(clip.y1 - clip.y0), 0);
  }
  uint64_t* row(int y) { return bits.data() + size_t(y - y0) * size_t(words); }

  static void set(uint64_t* row, int x0, int x1) {
    if (x0 >= x1) return;
    int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
    uint64_t first = ~uint64_t(0) << (x0 & 63), last = ~uint64_t(0) >> (63 - ((x1 - 1) & 63));
    if (w0 == w1) {
      row[w0] |= first & last;
      return;
    }
    row[w0] |= first;
    for (int w = w0 + 1; w < w1; ++w) row[w] = ~uint64_t(0);
    row[w1] |= last;
  }
  // The first column from x on, before `limit`, whose bit is `set` (limit when none).
  template <bool kSet>
  static int next(const uint64_t* row, int x, int limit) {
    while (x < limit) {
      uint64_t word = kSet ? row[x >> 6] : ~row[x >> 6];
      uint64_t from = word >> (x & 63);
      if (from) return std::min(limit, x + std::countr_zero(from));
      x = (x | 63) + 1;
    }
    return limit;
  }
  // Whether all of [x0, x1) is covered.
  static bool full(const uint64_t* row, int x0, int x1) {
    int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
    uint64_t first = ~uint64_t(0) << (x0 & 63), last = ~uint64_t(0) >> (63 - ((x1 - 1) & 63));
    if (w0 == w1) return (row[w0] & first & last) == (first & last);
    if ((row[w0] & first) != first || (row[w1] & last) != last) return false;
    for (int w = w0 + 1; w < w1; ++w)
      if (row[w] != ~uint64_t(0)) return false;
    return true;
  }
  bool hidden(const PixelRect& area) {
    for (int y = area.y0; y < area.y1; ++y)
      if (!full(row(y), area.x0, area.x1)) return false;
    return true;
  }
  // Calls f(a, b) for each run of [x0, x1) not covered.
  template <class F>
  static void forOpen(const uint64_t* row, int x0, int x1, F&& f) {
    int w = x0 >> 6;
    if (w == (x1 - 1) >> 6) {  // most spans lie in one word
      uint64_t want = (~uint64_t(0) << (x0 & 63)) & (~uint64_t(0) >> (63 - ((x1 - 1) & 63)));
      uint64_t open = ~row[w] & want;
      if (open == want) return f(x0, x1);
      for (int base = w << 6; open;) {
        int a = std::countr_zero(open), n = std::countr_one(open >> a);
        f(base + a, base + a + n);
        open &= n == 64 ? 0 : ~(((uint64_t(1) << n) - 1) << a);
      }
      return;
    }
    for (int x = next<false>(row, x0, x1); x < x1;) {
      int end = next<true>(row, x, x1);
      f(x, end);
      x = next<false>(row, end, x1);
    }
  }
};

// What a strip draws: the visible runs of each command, found last command first.
struct Scratch {
  Coverage coverage;
  std::vector<RowRun> pieces;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per command, its pieces
};

}  // namespace

template <class F>
void DrawList::forEachRow(const Command& c, const PixelRect& area, F&& f) const {
  if (c.kind == Kind::Bitmap) return bitmaps_[c.first].forEachRow(area, f);
  bool opaque = (c.color >> 24) == 255;
  RowSpan span{area.x0, area.x1, opaque ? area.x0 : 0, opaque ? area.x1 : 0};
  for (int y = area.y0; y < area.y1; ++y) f(y, span);
}

void DrawList::drawPart(const FrameView& frame, const SpanKernels& kernels, const Command& c, int y,
                        int x0, int x1) const {
  if (c.kind == Kind::Fill)
    kernels.fill(frame.row(y) + x0, x1 - x0, c.color);
  else
    bitmaps_[c.first].draw(frame, kernels, y, x0, x1);
}

void DrawList::replay(FrameView frame, bool cull) const {
  const PixelRect& clip = frame.clip;
  if (clip.empty()) return;
  const SpanKernels& kernels = spanKernels();
  auto drawTriangleCommand = [&](const Command& c) {
    drawTriangles(frame, c.texture, vertices_,
                  std::span<const int>(indices_.data() + c.first, c.count));
  };
  if (!cull) {
    for (const Command& c : commands_) {
      PixelRect area = c.bounds.intersect(clip);
      if (area.empty()) continue;
      if (c.kind == Kind::Triangles)
        drawTriangleCommand(c);
      else
        forEachRow(c, area,
                   [&](int y, const RowSpan& s) { drawPart(frame, kernels, c, y, s.xs, s.xe); });
    }
    return;
  }
  thread_local Scratch scratch;
  Coverage& coverage = scratch.coverage;
  std::vector<RowRun>& pieces = scratch.pieces;
  coverage.reset(clip);
  pieces.clear();
  scratch.ranges.assign(commands_.size(), {0, 0});
  for (size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    PixelRect area = c.bounds.intersect(clip);
    if (area.empty() || coverage.hidden(area)) continue;
    uint32_t begin = uint32_t(pieces.size());
    if (c.kind == Kind::Triangles) {
      pieces.push_back({area.y0, area.x0, area.x1});  // drawn whole
    } else {
      forEachRow(
          c, area, [&](int y, const RowSpan& s) __attribute__((always_inline)) {
            uint64_t* bits = coverage.row(y);
            Coverage::forOpen(bits, s.xs, s.xe, [&](int a, int b) { pieces.push_back({y, a, b}); });
            Coverage::set(bits, s.os, s.oe);
          });
    }
    scratch.ranges[i] = {begin, uint32_t(pieces.size())};
  }
  for (size_t i = 0; i < commands_.size(); ++i) {
    auto [begin, end] = scratch.ranges[i];
    if (begin == end) continue;
    const Command& c = commands_[i];
    if (c.kind == Kind::Triangles) {
      drawTriangleCommand(c);
      continue;
    }
    if (c.kind == Kind::Bitmap) {
      bitmaps_[c.first].drawRuns(frame, kernels, pieces.data() + begin, end - begin);
      continue;
    }
    for (uint32_t p = begin; p < end; ++p)
      drawPart(frame, kernels, c, pieces[p].y, pieces[p].x0, pieces[p].x1);
  }
}

}  // namespace vt
