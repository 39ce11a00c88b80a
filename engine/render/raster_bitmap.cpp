#include <cmath>
#include <limits>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"
#include "engine/render/raster.h"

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
  for (int y = r.y0; y < r.y1; ++y) {
    uint32_t* row = frame.row(y);
    if ((s >> 24) == 255)
      std::fill(row + r.x0, row + r.x1, s);
    else
      for (int x = r.x0; x < r.x1; ++x) row[x] = blendOver(row[x], s);
  }
}

namespace {

// A rate of change along a frame row, with its reciprocal worked out once per bitmap.
struct Slope {
  double k, inverse;
  explicit Slope(double rate) : k(rate), inverse(std::fabs(rate) < 1e-12 ? 0 : 1 / rate) {}
};

// Narrows [lo, hi) of x so that f0 + k*x stays in [fmin, fmax). False when nothing is left.
bool narrow(double f0, const Slope& slope, double fmin, double fmax, double& lo, double& hi) {
  if (slope.inverse == 0) return f0 >= fmin && f0 < fmax;
  double x1 = (fmin - f0) * slope.inverse, x2 = (fmax - f0) * slope.inverse;
  if (slope.k < 0) std::swap(x1, x2);
  lo = std::max(lo, x1);
  hi = std::min(hi, x2);
  return lo < hi;
}

struct Span {
  int xs, xe;
  double u, v;  // source coordinates at the centre of pixel xs
};

inline void put(uint32_t& d, uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255)
    d = p;
  else if (a)
    d = blendOver(d, p);
}

// One frame row from one source row (no rotation).
template <bool Tinted>
void blendStraightRow(uint32_t* dst, const uint32_t* line, int xs, int xe, int64_t u, int64_t stepU,
                      int64_t umin, int64_t umax, const TintFactors& tint) {
  constexpr int64_t kOne = 65536;
  if (!Tinted && stepU == kOne && (u >> 16) >= umin && ((u >> 16) + (xe - xs - 1)) <= umax) {
    const uint32_t* src = line + (u >> 16);
    for (int x = xs; x < xe; ++x) put(dst[x], *src++);
    return;
  }
  for (int x = xs; x < xe; ++x, u += stepU) {
    uint32_t p = line[std::clamp(u >> 16, umin, umax)];
    if constexpr (Tinted) {
      if (!p) continue;
      p = tintPixel(p, tint);
    }
    put(dst[x], p);
  }
}

template <bool Tinted>
void blendTurnedRow(uint32_t* dst, const uint32_t* src, int srcStride, int xs, int xe, int64_t u,
                    int64_t v, int64_t stepU, int64_t stepV, const PixelRect& sr,
                    const TintFactors& tint) {
  const int64_t umin = sr.x0, umax = sr.x1 - 1, vmin = sr.y0, vmax = sr.y1 - 1;
  for (int x = xs; x < xe; ++x, u += stepU, v += stepV) {
    uint32_t p = src[std::clamp(v >> 16, vmin, vmax) * srcStride + std::clamp(u >> 16, umin, umax)];
    if constexpr (Tinted) {
      if (!p) continue;
      p = tintPixel(p, tint);
    }
    put(dst[x], p);
  }
}

int64_t fixed(double value) {
  return int64_t(std::floor(value * 65536.0));
}

}  // namespace

void drawBitmap(FrameView& frame, const Bitmap& source, const PixelRect& srcRectIn,
                const Affine2& toFrame, Color tint) {
  PixelRect sr = srcRectIn.intersect({0, 0, source.width, source.height});
  if (sr.empty() || tint.a <= 0.0f) return;
  if (std::fabs(toFrame.determinant()) < 1e-9f) return;
  Affine2 inv = toFrame.inverse();

  Vec2 corners[4] = {
      toFrame.apply({float(sr.x0), float(sr.y0)}), toFrame.apply({float(sr.x1), float(sr.y0)}),
      toFrame.apply({float(sr.x1), float(sr.y1)}), toFrame.apply({float(sr.x0), float(sr.y1)})};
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
  const bool hasInk = !source.inkBegin.empty();
  const Slope slopeU(du), slopeV(dv);
  const int64_t stepU = int64_t(std::llround(du * 65536.0)),
                stepV = int64_t(std::llround(dv * 65536.0));
  for (int y = box.y0; y < box.y1; ++y) {
    double py = y + 0.5;
    // Source coordinates at the centre of pixel x: u = u0 + du*x, v = v0 + dv*x.
    double u0 = inv.a * 0.5 + inv.c * py + inv.tx;
    double v0 = inv.b * 0.5 + inv.d * py + inv.ty;
    double lo = box.x0, hi = box.x1;
    int sx0 = sr.x0, sx1 = sr.x1;
    int row = 0;
    if (constantRow) {
      row = int(std::floor(v0));
      if (row < sr.y0 || row >= sr.y1) continue;
      if (hasInk) {  // only the part of the source row that has ink
        sx0 = std::max(sx0, int(source.inkBegin[size_t(row)]));
        sx1 = std::min(sx1, int(source.inkEnd[size_t(row)]));
        if (sx0 >= sx1) continue;
      }
    }
    if (!narrow(u0, slopeU, sx0, sx1, lo, hi) || !narrow(v0, slopeV, sr.y0, sr.y1, lo, hi))
      continue;
    Span s{int(std::ceil(lo - 1e-9)), int(std::ceil(hi - 1e-9)), 0, 0};
    s.xs = std::max(s.xs, box.x0);
    s.xe = std::min(s.xe, box.x1);
    if (s.xs >= s.xe) continue;
    int64_t u = fixed(u0 + du * s.xs), v = fixed(v0 + dv * s.xs);
    uint32_t* dst = frame.row(y);
    if (constantRow) {
      const uint32_t* line = source.pixels.data() + size_t(row) * size_t(source.width);
      if (tinted)
        blendStraightRow<true>(dst, line, s.xs, s.xe, u, stepU, sx0, sx1 - 1, factors);
      else
        blendStraightRow<false>(dst, line, s.xs, s.xe, u, stepU, sx0, sx1 - 1, factors);
    } else if (tinted) {
      blendTurnedRow<true>(dst, source.pixels.data(), source.width, s.xs, s.xe, u, v, stepU, stepV,
                           sr, factors);
    } else {
      blendTurnedRow<false>(dst, source.pixels.data(), source.width, s.xs, s.xe, u, v, stepU, stepV,
                            sr, factors);
    }
  }
}

}  // namespace vt
