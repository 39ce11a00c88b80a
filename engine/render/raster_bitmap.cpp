#include <cmath>
#include <limits>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"
#include "engine/render/raster.h"

namespace vt {

FrameView FrameView::of(Bitmap& bitmap) {
  return {bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width,
          {0, 0, bitmap.width, bitmap.height}};
}

void fillRect(FrameView& frame, const PixelRect& rect, Color color) {
  PixelRect r = rect.intersect(frame.clip);
  if (r.empty()) return;
  uint32_t s = packPremultiplied(color);
  for (int y = r.y0; y < r.y1; ++y) {
    uint32_t* row = frame.row(y);
    if ((s >> 24) == 255)
      std::fill(row + r.x0, row + r.x1, s);
    else
      for (int x = r.x0; x < r.x1; ++x) row[x] = blendOver(row[x], s);
  }
}

namespace {

// Narrows [lo, hi) of x so that f0 + k*x stays in [fmin, fmax). False when nothing is left.
bool narrow(double f0, double k, double fmin, double fmax, double& lo, double& hi) {
  if (std::fabs(k) < 1e-12) return f0 >= fmin && f0 < fmax;
  double x1 = (fmin - f0) / k, x2 = (fmax - f0) / k;
  if (k < 0) std::swap(x1, x2);
  lo = std::max(lo, x1);
  hi = std::min(hi, x2);
  return lo < hi;
}

struct Span {
  int xs, xe;
  double u, v;  // source coordinates at the centre of pixel xs
};

template <bool Tinted>
void blendRow(uint32_t* dst, const uint32_t* src, int srcStride, const Span& s, double du,
              double dv, const PixelRect& sr, const TintFactors& tint, bool constantRow) {
  constexpr double kOne = 65536.0;
  int64_t u = int64_t(std::floor(s.u * kOne)), v = int64_t(std::floor(s.v * kOne));
  int64_t stepU = int64_t(std::llround(du * kOne)), stepV = int64_t(std::llround(dv * kOne));
  const int64_t umin = sr.x0, umax = sr.x1 - 1, vmin = sr.y0, vmax = sr.y1 - 1;
  if (constantRow) {
    int64_t iv = std::clamp(v >> 16, vmin, vmax);
    const uint32_t* line = src + iv * srcStride;
    for (int x = s.xs; x < s.xe; ++x, u += stepU) {
      uint32_t p = line[std::clamp(u >> 16, umin, umax)];
      if constexpr (Tinted) p = tintPixel(p, tint);
      dst[x] = blendOver(dst[x], p);
    }
    return;
  }
  for (int x = s.xs; x < s.xe; ++x, u += stepU, v += stepV) {
    uint32_t p = src[std::clamp(v >> 16, vmin, vmax) * srcStride + std::clamp(u >> 16, umin, umax)];
    if constexpr (Tinted) p = tintPixel(p, tint);
    dst[x] = blendOver(dst[x], p);
  }
}

}  // namespace

void drawBitmap(FrameView& frame, const Bitmap& source, const PixelRect& srcRectIn,
                const Affine2& toFrame, Color tint) {
  PixelRect sr = srcRectIn.intersect({0, 0, source.width, source.height});
  if (sr.empty() || tint.a <= 0.0f) return;
  if (std::fabs(toFrame.determinant()) < 1e-9f) return;
  Affine2 inv = toFrame.inverse();

  Vec2 corners[4] = {toFrame.apply({float(sr.x0), float(sr.y0)}),
                     toFrame.apply({float(sr.x1), float(sr.y0)}),
                     toFrame.apply({float(sr.x1), float(sr.y1)}),
                     toFrame.apply({float(sr.x0), float(sr.y1)})};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  PixelRect box{int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
                int(std::ceil(maxY))};
  box = box.intersect(frame.clip);
  if (box.empty()) return;

  TintFactors factors = TintFactors::from(tint);
  bool tinted = !factors.identity();
  bool constantRow = std::fabs(inv.b) < 1e-9f;  // no rotation: one source row per frame row
  const double du = inv.a, dv = inv.b;
  for (int y = box.y0; y < box.y1; ++y) {
    double py = y + 0.5;
    // Source coordinates at the centre of pixel x: u = u0 + du*x, v = v0 + dv*x.
    double u0 = inv.a * 0.5 + inv.c * py + inv.tx;
    double v0 = inv.b * 0.5 + inv.d * py + inv.ty;
    double lo = box.x0, hi = box.x1;
    if (!narrow(u0, du, sr.x0, sr.x1, lo, hi) || !narrow(v0, dv, sr.y0, sr.y1, lo, hi)) continue;
    Span s{int(std::ceil(lo - 1e-9)), int(std::ceil(hi - 1e-9)), 0, 0};
    s.xs = std::max(s.xs, box.x0);
    s.xe = std::min(s.xe, box.x1);
    if (s.xs >= s.xe) continue;
    s.u = u0 + du * s.xs;
    s.v = v0 + dv * s.xs;
    if (tinted)
      blendRow<true>(frame.row(y), source.pixels.data(), source.width, s, du, dv, sr, factors,
                     constantRow);
    else
      blendRow<false>(frame.row(y), source.pixels.data(), source.width, s, du, dv, sr, factors,
                      constantRow);
  }
}

}  // namespace vt
