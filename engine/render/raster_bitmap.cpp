#include <bit>
#include <cmath>
#include <limits>

#include "engine/render/bitmap.h"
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

namespace {

// Calls draw(a, b) for each part of [xs, xe) that `covered` (columns of `width` pixels) leaves
// open. Columns past the mask's 64 are never covered.
template <class Draw>
void forUncovered(int xs, int xe, uint64_t covered, int width, Draw&& draw) {
  if (!covered) return draw(xs, xe);
  int x = xs;
  while (x < xe) {
    int c = x / width;
    uint64_t from = c < 64 ? covered >> c : 0;
    if (from & 1) {
      uint64_t open = ~covered >> c;
      if (!open) return;
      x = (c + std::countr_zero(open)) * width;
      continue;
    }
    int end = from ? std::min(xe, (c + std::countr_zero(from)) * width) : xe;
    draw(x, end);
    x = end;
  }
}

}  // namespace

void fillRect(FrameView& frame, const PixelRect& rect, Color color, const CoverMask* cover) {
  PixelRect r = rect.intersect(frame.clip);
  if (r.empty()) return;
  uint32_t s = packPremultiplied(color);
  const SpanKernels& k = spanKernels();
  for (int y = r.y0; y < r.y1; ++y) {
    uint32_t* row = frame.row(y);
    forUncovered(r.x0, r.x1, cover ? cover->at(y) : 0, cover ? cover->columnWidth : 1,
                 [&](int a, int b) { k.fill(row + a, b - a, s); });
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

// floor and ceil without a library call per row (the values are frame coordinates).
inline int64_t floorToInt(double x) {
  int64_t i = int64_t(x);
  return i - (double(i) > x);
}
inline int ceilToInt(double x) {
  int i = int(x);
  return i + (double(i) < x);
}

int64_t fixed(double value) {
  return floorToInt(value * 65536.0);
}

// An upright bitmap drawn within kUnitScaleTolerance pixels of its own size across [s0, s1)
// is drawn at exactly its own size, about its centre: every pixel then takes the unit-scale
// path, and no edge moves by more than half the tolerance. `k` and `t` map frame to source
// (source = k * frame + t) along one axis.
constexpr float kUnitScaleTolerance = 0.5f;
void snapToUnitScale(float& k, float& t, int s0, int s1) {
  float unit = k < 0 ? -1.0f : 1.0f;
  if (k == unit || std::fabs(k - unit) * float(s1 - s0) > kUnitScaleTolerance) return;
  float centre = 0.5f * float(s0 + s1);
  float frameCentre = (centre - t) / k;
  k = unit;
  t = centre - unit * frameCentre;
}

}  // namespace

void drawBitmap(FrameView& frame, const Bitmap& source, const PixelRect& srcRectIn,
                const Affine2& toFrame, Color tint, const CoverMask* cover) {
  PixelRect sr = srcRectIn.intersect({0, 0, source.width, source.height});
  if (sr.empty() || tint.a <= 0.0f) return;
  if (std::fabs(toFrame.determinant()) < 1e-9f) return;
  Affine2 inv = toFrame.inverse();
  if (std::fabs(inv.b) < 1e-6f && std::fabs(inv.c) < 1e-6f) {
    snapToUnitScale(inv.a, inv.tx, sr.x0, sr.x1);
    snapToUnitScale(inv.d, inv.ty, sr.y0, sr.y1);
  }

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
  const SpanKernels& kernels = spanKernels();
  const uint32_t* pixelsEnd = source.pixels.data() + source.pixels.size();
  const int64_t stepU = int64_t(std::llround(du * 65536.0)),
                stepV = int64_t(std::llround(dv * 65536.0));
  // Columns this bitmap may touch: a row whose mask covers them all is skipped at once.
  const int columnWidth = cover ? cover->columnWidth : 1;
  const int lastColumn = std::min(63, (box.x1 - 1) / columnWidth);
  const uint64_t touched =
      cover ? (lastColumn == 63 ? ~uint64_t(0) : (uint64_t(2) << lastColumn) - 1) &
                  ~((uint64_t(1) << std::min(63, box.x0 / columnWidth)) - 1)
            : 0;
  for (int y = box.y0; y < box.y1; ++y) {
    if (cover && (cover->at(y) & touched) == touched && box.x1 <= 64 * columnWidth) continue;
    double py = y + 0.5;
    // Source coordinates at the centre of pixel x: u = u0 + du*x, v = v0 + dv*x.
    double u0 = inv.a * 0.5 + inv.c * py + inv.tx;
    double v0 = inv.b * 0.5 + inv.d * py + inv.ty;
    double lo = box.x0, hi = box.x1;
    int sx0 = sr.x0, sx1 = sr.x1;
    int row = 0;
    if (constantRow) {
      if (!(v0 >= sr.y0 && v0 < sr.y1)) continue;
      row = int(floorToInt(v0));
      if (row < sr.y0 || row >= sr.y1) continue;
      if (hasInk) {  // only the part of the source row that has ink
        sx0 = std::max(sx0, int(source.inkBegin[size_t(row)]));
        sx1 = std::min(sx1, int(source.inkEnd[size_t(row)]));
        if (sx0 >= sx1) continue;
      }
      if (!narrow(u0, slopeU, sx0, sx1, lo, hi)) continue;
    } else if (!narrow(u0, slopeU, sx0, sx1, lo, hi) || !narrow(v0, slopeV, sr.y0, sr.y1, lo, hi)) {
      continue;
    }
    Span s{ceilToInt(lo - 1e-9), ceilToInt(hi - 1e-9), 0, 0};
    s.xs = std::max(s.xs, box.x0);
    s.xe = std::min(s.xe, box.x1);
    if (s.xs >= s.xe) continue;
    const int64_t u = fixed(u0 + du * s.xs), v = fixed(v0 + dv * s.xs);
    uint32_t* dst = frame.row(y);
    const TintFactors* t = tinted ? &factors : nullptr;
    auto drawPart = [&](int a, int b) {
      int64_t skip = a - s.xs;
      if (constantRow) {
        const uint32_t* line = source.pixels.data() + size_t(row) * size_t(source.width);
        kernels.straight({dst + a, b - a, line, pixelsEnd, u + skip * stepU, stepU, sx0, sx1 - 1},
                         t);
      } else {
        kernels.turned({dst + a, b - a, source.pixels.data(), source.width, u + skip * stepU,
                        v + skip * stepV, stepU, stepV, sr.x0, sr.x1 - 1, sr.y0, sr.y1 - 1},
                       t);
      }
    };
    forUncovered(s.xs, s.xe, cover ? cover->at(y) : 0, cover ? cover->columnWidth : 1, drawPart);
  }
}

PixelRect opaqueFrameRect(const Bitmap& source, const PixelRect& srcRect, const Affine2& m,
                          Color tint) {
  PixelRect core = source.opaqueCore.intersect(srcRect);
  if (core.empty() || m.b != 0 || m.c != 0 || TintFactors::from(tint).a != 256) return {};
  if (std::fabs(m.a) < 1e-6f || std::fabs(m.d) < 1e-6f) return {};
  // Pixels whose centres sample the core, less one pixel all round for rounding.
  auto span = [](float p0, float p1, int& lo, int& hi) {
    if (p0 > p1) std::swap(p0, p1);
    if (!(p0 > -1e9f && p1 < 1e9f)) return false;
    lo = int(std::ceil(p0 - 0.5f)) + 1;
    hi = int(std::ceil(p1 - 0.5f)) - 1;
    return lo < hi;
  };
  PixelRect r;
  if (!span(m.a * float(core.x0) + m.tx, m.a * float(core.x1) + m.tx, r.x0, r.x1) ||
      !span(m.d * float(core.y0) + m.ty, m.d * float(core.y1) + m.ty, r.y0, r.y1))
    return {};
  return r;
}

}  // namespace vt
