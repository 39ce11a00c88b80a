#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/bitmap_draw.h"
#include "engine/render/pixel_math.h"
#include "engine/render/raster.h"
#include "engine/render/span_kernels.h"

namespace vt {

FrameView FrameView::of(Bitmap& bitmap) {
  return {bitmap.pixels.data(),
          bitmap.width,
          bitmap.height,
          bitmap.width,
          {0, 0, bitmap.width, bitmap.height}};
}

void fillRect(FrameView& frame, const PixelRect& rect, Color color) {
  PixelRect r = rect.intersect(frame.clip);
  if (r.empty()) return;
  uint32_t s = packPremultiplied(color);
  const SpanKernels& k = spanKernels();
  for (int y = r.y0; y < r.y1; ++y) k.fill(frame.row(y) + r.x0, r.x1 - r.x0, s);
}

namespace {

inline int64_t floorToInt(double x) {
  int64_t i = int64_t(x);
  return i - (double(i) > x);
}

// Frame coordinates beyond this are cut off: no frame is that large, and pixel indices stay
// far from overflowing.
constexpr float kFrameLimit = float(1 << 24);

// The pixels [p0, p1) whose centres the mapped edges of source columns [s0, s1) enclose, along
// one axis of an upright bitmap (`k` and `t` map frame to source: source = k * frame + t).
// False when the edges lie beyond the frame's reach.
bool edgePixels(float k, float t, int s0, int s1, int& p0, int& p1) {
  double e0 = (double(s0) - t) / k, e1 = (double(s1) - t) / k;
  if (k < 0) std::swap(e0, e1);
  if (!(e0 > -kFrameLimit && e1 < kFrameLimit)) return false;
  p0 = raster_detail::ceilToInt(e0 - 0.5 - 1e-9);
  p1 = raster_detail::ceilToInt(e1 - 0.5 - 1e-9);
  return true;
}

// Within a pixel of its own size along that axis, and not mirrored: drawn texel for texel.
bool nearUnit(float k, int s0, int s1) {
  return k > 0 && std::fabs(k - 1.0f) * float(s1 - s0) < 1.0f;
}

// An upright bitmap whose pixel rectangle along one axis is as many pixels as it has texels
// is drawn at exactly its own size, so every pixel takes the unit-scale path. The rectangle is
// the pixels whose centres its mapped edges enclose, the same rule every draw uses, so bitmaps
// whose edges meet still meet on one pixel edge, with no gap or overlap.
void snapToUnitScale(float& k, float& t, int s0, int s1) {
  const float unit = k < 0 ? -1.0f : 1.0f;
  if (k == unit || !(std::fabs(k - unit) * float(s1 - s0) < 1.0f)) return;
  int p0 = 0, p1 = 0;
  if (!edgePixels(k, t, s0, s1, p0, p1) || p1 - p0 != s1 - s0) return;
  k = unit;
  t = float(k > 0 ? s0 - p0 : s1 + p0);
}

// Fixed-point coordinates are taken at a column near the frame, so stepping them across a
// row drifts by a fraction of a texel at most.
constexpr int kAnchorLimit = 1 << 14;

}  // namespace

bool BitmapDraw::prepare(const Bitmap& source, const PixelRect& srcRect, const Affine2& toFrame,
                         Color tint) {
  sr_ = srcRect.intersect({0, 0, source.width, source.height});
  if (sr_.empty() || !(tint.a > 0.0f)) return false;
  if (!(std::fabs(toFrame.determinant()) >= 1e-9f)) return false;
  source_ = &source;
  Affine2 inv = toFrame.inverse();
  const bool upright = std::fabs(inv.b) < 1e-6f && std::fabs(inv.c) < 1e-6f;
  // Near its own size on both axes: its pixel rectangle is a texel more or less than the
  // bitmap at most, and it is drawn texel for texel with the last column or row repeated or
  // left out (as the edge rule keeps abutting tiles meeting). Else each axis near unit scale
  // whose rectangle matches exactly is snapped, and the rest is scaled.
  PixelRect cells;
  const bool shifted = upright && nearUnit(inv.a, sr_.x0, sr_.x1) &&
                       nearUnit(inv.d, sr_.y0, sr_.y1) &&
                       edgePixels(inv.a, inv.tx, sr_.x0, sr_.x1, cells.x0, cells.x1) &&
                       edgePixels(inv.d, inv.ty, sr_.y0, sr_.y1, cells.y0, cells.y1) &&
                       std::abs((cells.x1 - cells.x0) - (sr_.x1 - sr_.x0)) <= 1 &&
                       std::abs((cells.y1 - cells.y0) - (sr_.y1 - sr_.y0)) <= 1;
  if (shifted) {
    // Drawn texel for texel, within its pixel rectangle (whose edges lie within the frame's
    // reach): nothing else of the map is needed, and its loops have no lanes to keep within.
    tint_ = TintFactors::from(tint);
    tinted_ = !tint_.identity();
    solid_ = tint_.a == 256;
    mode_ = Mode::Shifted;
    shiftX_ = sr_.x0 - cells.x0;
    shiftY_ = sr_.y0 - cells.y0;
    box_ = cells;
    hasCore_ = false;
    vector_ = true;
    return !box_.empty();
  }
  if (upright) {
    snapToUnitScale(inv.a, inv.tx, sr_.x0, sr_.x1);
    snapToUnitScale(inv.d, inv.ty, sr_.y0, sr_.y1);
  }

  Vec2 corners[4] = {
      toFrame.apply({float(sr_.x0), float(sr_.y0)}), toFrame.apply({float(sr_.x1), float(sr_.y0)}),
      toFrame.apply({float(sr_.x1), float(sr_.y1)}), toFrame.apply({float(sr_.x0), float(sr_.y1)})};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  if (!(minX < kFrameLimit && maxX > -kFrameLimit && minY < kFrameLimit && maxY > -kFrameLimit))
    return false;  // NaN, or wholly out of reach
  auto bound = [](float v) { return std::clamp(v, -kFrameLimit, kFrameLimit); };
  box_ = {int(std::floor(bound(minX))), int(std::floor(bound(minY))), int(std::ceil(bound(maxX))),
          int(std::ceil(bound(maxY)))};
  if (box_.empty()) return false;

  tint_ = TintFactors::from(tint);
  tinted_ = !tint_.identity();
  solid_ = tint_.a == 256;
  du_ = inv.a, dv_ = inv.b, duy_ = inv.c, dvy_ = inv.d;
  u0_ = 0.5 * du_ + 0.5 * duy_ + double(inv.tx);
  v0_ = 0.5 * dv_ + 0.5 * dvy_ + double(inv.ty);
  inverseDu_ = std::fabs(du_) < 1e-12 ? 0 : 1 / du_;
  stepU_ = std::llround(du_ * 65536.0), stepV_ = std::llround(dv_ * 65536.0);
  anchor_ = std::clamp(box_.x0, -kAnchorLimit, kAnchorLimit);
  mode_ = std::fabs(inv.b) < 1e-9f && inverseDu_ != 0 ? Mode::Upright : Mode::Turned;
  hasCore_ = false;
  if (mode_ == Mode::Turned) {
    inkU_ = band(u0_, du_, duy_, sr_.x0, sr_.x1);
    inkV_ = band(v0_, dv_, dvy_, sr_.y0, sr_.y1);
    PixelRect c = source.opaqueCore.intersect(sr_);
    if (solid_ && c.x1 - c.x0 > 2 && c.y1 - c.y0 > 2) {
      hasCore_ = true;
      coreU_ = band(u0_, du_, duy_, c.x0 + 1, c.x1 - 1);
      coreV_ = band(v0_, dv_, dvy_, c.y0 + 1, c.y1 - 1);
    }
  }
  // Lanes hold coordinates of texels near the source rectangle, eight steps either side.
  int64_t reach = (int64_t(std::max(sr_.x1, sr_.y1)) + 2) * 65536 +
                  8 * std::max(std::abs(stepU_), std::abs(stepV_));
  vector_ = reach < kLaneLimit && int64_t(sr_.y1) * int64_t(source.width) < kLaneLimit;
  return true;
}

BitmapDraw::Band BitmapDraw::band(double f0, double k, double ky, double fmin, double fmax) const {
  constexpr double kFar = 1e18;
  Band b{-kFar, kFar, 0, box_.y0, box_.y1};
  if (std::fabs(k) >= 1e-12) {
    b.lo = (fmin - f0) / k, b.hi = (fmax - f0) / k, b.slope = -ky / k;
    if (k < 0) std::swap(b.lo, b.hi);
    return b;
  }
  // Constant along rows: the rows where f0 + ky*y lies in [fmin, fmax).
  if (std::fabs(ky) < 1e-12) {
    if (!(f0 >= fmin && f0 < fmax)) b.y1 = b.y0;
    return b;
  }
  double ya = (fmin - f0) / ky, yb = (fmax - f0) / ky;
  if (ky < 0) std::swap(ya, yb);
  ya = std::clamp(ya, double(box_.y0), double(box_.y1));
  yb = std::clamp(yb, double(box_.y0), double(box_.y1));
  b.y0 = raster_detail::ceilToInt(ya - 1e-9), b.y1 = raster_detail::ceilToInt(yb - 1e-9);
  return b;
}

int BitmapDraw::sourceRow(int y) const {
  return int(floorToInt(v0_ + dvy_ * y));
}

void BitmapDraw::draw(const FrameView& frame, const SpanKernels& kernels, int y, int x0,
                      int x1) const {
  RowRun run{y, x0, x1};
  drawRuns(frame, kernels, &run, 1);
}

void BitmapDraw::prefetch(const RowRun* runs, size_t n) const {
  // Bitmaps at their own size, most runs: the two ends of a stretch of one source row. (The
  // stepped modes' texels cost more to locate ahead than waiting for them saved.)
  if (mode_ != Mode::Shifted) return;
  const uint32_t* pixels = source_->pixels.data();
  const int64_t width = source_->width;
  const int lastRow = sr_.y1 - 1, lastColumn = sr_.x1 - 1, shiftX = shiftX_, shiftY = shiftY_;
  for (const RowRun* r = runs; r != runs + n; ++r) {
    const uint32_t* line = pixels + std::min(r->y + shiftY, lastRow) * width;
    __builtin_prefetch(line + r->x0 + shiftX);
    __builtin_prefetch(line + std::min(r->x1 - 1 + shiftX, lastColumn));
  }
}

void BitmapDraw::drawRuns(const FrameView& frame, const SpanKernels& vectorKernels,
                          const RowRun* runs, size_t n) const {
  const Bitmap& b = *source_;
  const SpanKernels& kernels = vector_ ? vectorKernels : plainSpanKernels();
  const TintFactors* t = tinted_ ? &tint_ : nullptr;
  const uint32_t* pixels = b.pixels.data();
  const uint32_t* end = pixels + b.pixels.size();
  const size_t width = size_t(b.width);
  const int64_t umax = sr_.x1 - 1;
  // Rows of one colour are filled with it: nothing of the source is read.
  const Bitmap::RowInk* ink = b.ink.empty() ? nullptr : b.ink.data();
  auto fillUniform = [&](uint32_t* dst, int count, uint32_t texel) {
    kernels.fill(dst, count, t && texel ? tintPixel(texel, *t) : texel);
  };
  const RowRun* const stop = runs + n;
  switch (mode_) {
    case Mode::Shifted: {
      // The spans are gathered and drawn a batch at a time; a repeated last column is one
      // texel over several pixels, a fill like a row of one colour. The runs of one command
      // are apart, so the order they are drawn in changes nothing.
      const int rightEdge = sr_.x1 - shiftX_, lastRow = sr_.y1 - 1;
      constexpr int kBatch = 64;
      UnitSpan batch[kBatch];
      int queued = 0;
      for (const RowRun* r = runs; r != stop; ++r) {
        const int row = std::min(r->y + shiftY_, lastRow);
        uint32_t* dst = frame.row(r->y);
        const uint32_t* line = pixels + size_t(row) * width;
        if (ink && ink[row].uniform) {
          fillUniform(dst + r->x0, r->x1 - r->x0, line[0]);
          continue;
        }
        const int inside = std::min(r->x1, rightEdge);
        if (r->x0 < inside) {
          const int64_t first = int64_t(row) * int64_t(width) + r->x0 + shiftX_;
          batch[queued++] = {dst + r->x0, inside - r->x0, r->x0, pixels + first, first};
          if (queued == kBatch) kernels.unit(batch, queued, t), queued = 0;
        }
        const int from = std::max(r->x0, rightEdge);
        if (from < r->x1) fillUniform(dst + from, r->x1 - from, line[umax]);
      }
      if (queued) kernels.unit(batch, queued, t);
      return;
    }
    case Mode::Upright:
      for (const RowRun* r = runs; r != stop; ++r) {
        const int row = sourceRow(r->y);
        if (ink && ink[row].uniform) {
          fillUniform(frame.row(r->y) + r->x0, r->x1 - r->x0, pixels[size_t(row) * width]);
          continue;
        }
        kernels.straight(
            {frame.row(r->y) + r->x0, r->x1 - r->x0, r->x0, pixels + size_t(row) * width, end,
             fixedU(r->y) + (r->x0 - anchor_) * stepU_, stepU_, sr_.x0, umax},
            t);
      }
      return;
    case Mode::Turned:
      return drawTurned(frame, kernels, runs, n, t);
  }
}

void drawBitmap(FrameView& frame, const Bitmap& source, const PixelRect& srcRect,
                const Affine2& sourceToFrame, Color tint) {
  BitmapDraw d;
  if (!d.prepare(source, srcRect, sourceToFrame, tint)) return;
  const SpanKernels& kernels = spanKernels();
  d.forEachRow(frame.clip, [&](int y, const RowSpan& s) { d.draw(frame, kernels, y, s.xs, s.xe); });
}

}  // namespace vt
