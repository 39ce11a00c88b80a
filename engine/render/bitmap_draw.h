#pragma once
// One bitmap under an affine map, worked out once when it is recorded, so that each frame row
// then costs a few operations: which pixels it paints, which of those it surely paints opaque
// (for skipping what it hides), and drawing any part of them.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/affine.h"
#include "engine/render/bitmap.h"
#include "engine/render/frame_view.h"
#include "engine/render/pixel_math.h"

namespace vt {

struct SpanKernels;

// The pixels [xs, xe) of one frame row a bitmap paints (some may take clear texels and stay as
// they are), and within them [os, oe), which it surely paints fully opaque (os >= oe: none).
struct RowSpan {
  int xs = 0, xe = 0;
  int os = 0, oe = 0;
};

// No row is skipped.
struct NoRowSkipped {
  bool operator()(int) const { return false; }
};

// Pixels [x0, x1) of frame row y.
struct RowRun {
  int y, x0, x1;
};

class BitmapDraw {
 public:
  // Nearest sampling of `source` pixels `srcRect` mapped by `sourceToFrame` (source pixel
  // coordinates to frame pixel coordinates), tinted by `tint`. False when it paints nothing.
  bool prepare(const Bitmap& source, const PixelRect& srcRect, const Affine2& sourceToFrame,
               Color tint);
  // The frame pixels it may touch.
  const PixelRect& box() const { return box_; }
  int modeIndex() const { return int(mode_); }
  // Calls f(y, span) for each row of `area` it paints, top to bottom, but those rows y for
  // which skip(y) says they need no span (all of the row's part of `area` hidden).
  template <class F, class Skip = NoRowSkipped>
  void forEachRow(const PixelRect& area, F&& f, Skip&& skip = {}) const;
  // Draws pixels [x0, x1) of row y, which lie within that row's span.
  void draw(const FrameView& frame, const SpanKernels& kernels, int y, int x0, int x1) const;
  // The same for each of `n` runs.
  void drawRuns(const FrameView& frame, const SpanKernels& kernels, const RowRun* runs,
                size_t n) const;
  // Starts fetching this record into the cache; and, drawn at its own size, the measures of
  // its bitmap's rows from frame row `y` on.
  void prefetchRecord() const {
    for (size_t at = 0; at < sizeof(*this); at += 64)
      __builtin_prefetch(reinterpret_cast<const char*>(this) + at);
  }
  void prefetchInk(int y) const {
    if (mode_ != Mode::Shifted || source_->ink.empty()) return;
    const int row = std::clamp(std::max(y, box_.y0) + shiftY_, 0, int(source_->ink.size()) - 1);
    __builtin_prefetch(source_->ink.data() + row);
  }
  // Starts fetching the source texels of those runs into the cache, while others draw (the
  // texels of bitmaps drawn at their own size).
  void prefetch(const RowRun* runs, size_t n) const;

 private:
  // Shifted: drawn at its own size within box_, texel = pixel + shift (the last column and row
  // repeated where box_ reaches past them). Upright: one source row per frame row. Turned:
  // anything else.
  enum class Mode : uint8_t { Shifted, Upright, Turned };
  // Where along row y a source coordinate lies in a range: x in [lo + slope*y, hi + slope*y),
  // on rows [y0, y1) (a coordinate that does not change along rows has an unbounded span on
  // the rows where it lies in the range).
  struct Band {
    double lo = 0, hi = 0, slope = 0;
    int y0 = 0, y1 = 0;
  };
  Band band(double f0, double k, double ky, double fmin, double fmax) const;
  int64_t fixedU(int y) const;  // source coordinates (16.16) at the anchor column of row y
  int64_t fixedV(int y) const;
  int sourceRow(int y) const;
  void drawTurned(const FrameView& frame, const SpanKernels& kernels, const RowRun* runs, size_t n,
                  const TintFactors* tint) const;  // raster_turned.cpp
  template <class F, class Skip>
  void shiftedRows(const PixelRect& area, F& f, Skip& skip) const;
  template <class F, class Skip>
  void uprightRows(const PixelRect& area, F& f, Skip& skip) const;
  template <class F, class Skip>
  void turnedRows(const PixelRect& area, F& f, Skip& skip) const;

  const Bitmap* source_ = nullptr;
  PixelRect sr_, box_;
  Mode mode_ = Mode::Turned;
  bool tinted_ = false;
  bool solid_ = false;   // the tint keeps opaque texels opaque
  bool vector_ = false;  // coordinates fit the vector loops' lanes
  bool hasCore_ = false;
  TintFactors tint_;
  // Source coordinates at the centre of pixel (x, y): u = u0 + du*x + duy*y, likewise v.
  double u0_ = 0, v0_ = 0, du_ = 0, dv_ = 0, duy_ = 0, dvy_ = 0, inverseDu_ = 0;
  int64_t stepU_ = 0, stepV_ = 0;
  int anchor_ = 0;  // the frame column fixed-point coordinates are taken at
  int shiftX_ = 0, shiftY_ = 0;
  // Turned: the source rectangle, and its opaque core less a texel all round (stepped
  // coordinates drift by less than that).
  Band inkU_, inkV_, coreU_, coreV_;
};

namespace raster_detail {
// ceil without a library call per row (the values are frame coordinates).
inline int ceilToInt(double x) {
  int i = int(x);
  return i + (double(i) < x);
}
// The pixels whose centres lie in [lo, hi), lo and hi already within the row's columns.
inline bool pixelsOf(double lo, double hi, int& xs, int& xe) {
  xs = ceilToInt(lo - 1e-9);
  xe = ceilToInt(hi - 1e-9);
  return xs < xe;
}
inline int64_t floorToInt64(double x) {
  int64_t i = int64_t(x);
  return i - (double(i) > x);
}
}  // namespace raster_detail

// Inline: a turned bitmap's runs each take both.
inline int64_t BitmapDraw::fixedU(int y) const {
  return raster_detail::floorToInt64((u0_ + duy_ * y + du_ * anchor_) * 65536.0);
}

inline int64_t BitmapDraw::fixedV(int y) const {
  return raster_detail::floorToInt64((v0_ + dvy_ * y + dv_ * anchor_) * 65536.0);
}

template <class F, class Skip>
void BitmapDraw::forEachRow(const PixelRect& area, F&& f, Skip&& skip) const {
  PixelRect a = area.intersect(box_);
  if (a.empty()) return;
  switch (mode_) {
    case Mode::Shifted:
      return shiftedRows(a, f, skip);
    case Mode::Upright:
      return uprightRows(a, f, skip);
    case Mode::Turned:
      return turnedRows(a, f, skip);
  }
}

template <class F, class Skip>
void BitmapDraw::shiftedRows(const PixelRect& a, F& f, Skip& skip) const {
  const Bitmap::RowInk* ink = source_->ink.empty() ? nullptr : source_->ink.data();
  // a lies within box_, the pixel rectangle; its last column or row may repeat the source's.
  const int lastRow = sr_.y1 - 1;
  auto pixelEnd = [&](int column) { return column >= sr_.x1 ? box_.x1 : column - shiftX_; };
  RowSpan s{a.x0, a.x1, 0, 0};
  for (int y = a.y0; y < a.y1; ++y) {
    if (skip(y)) continue;
    if (ink) {
      const Bitmap::RowInk& r = ink[std::min(y + shiftY_, lastRow)];
      s.xs = std::max(a.x0, int(r.begin) - shiftX_);
      s.xe = std::min(a.x1, pixelEnd(r.end));
      if (s.xs >= s.xe) continue;
      if (solid_) {
        s.os = std::max(s.xs, int(r.solidBegin) - shiftX_);
        s.oe = std::min(s.xe, pixelEnd(r.solidEnd));
      }
    }
    f(y, s);
  }
}

template <class F, class Skip>
void BitmapDraw::uprightRows(const PixelRect& a, F& f, Skip& skip) const {
  using namespace raster_detail;
  const Bitmap::RowInk* ink = source_->ink.empty() ? nullptr : source_->ink.data();
  const double x0 = a.x0, x1 = a.x1;
  const bool backwards = inverseDu_ < 0;
  // The pixels of row y whose source column lies in [c0, c1).
  auto columns = [&](double u, int c0, int c1, double lo, double hi, int& xs, int& xe) {
    double p = (c0 - u) * inverseDu_, q = (c1 - u) * inverseDu_;
    if (backwards) std::swap(p, q);
    return pixelsOf(std::max(lo, p), std::min(hi, q), xs, xe);
  };
  RowSpan s;
  for (int y = a.y0; y < a.y1; ++y) {
    if (skip(y)) continue;
    double v = v0_ + dvy_ * y;
    if (!(v >= sr_.y0 && v < sr_.y1)) continue;
    int r = sourceRow(y);
    if (r < sr_.y0 || r >= sr_.y1) continue;
    int c0 = sr_.x0, c1 = sr_.x1;
    if (ink) c0 = std::max(c0, int(ink[r].begin)), c1 = std::min(c1, int(ink[r].end));
    double u = u0_ + duy_ * y;
    if (c0 >= c1 || !columns(u, c0, c1, x0, x1, s.xs, s.xe)) continue;
    s.os = s.oe = 0;
    if (ink && solid_) {
      int d0 = std::max(sr_.x0, int(ink[r].solidBegin)) + 1;
      int d1 = std::min(sr_.x1, int(ink[r].solidEnd)) - 1;
      if (d0 < d1 && !columns(u, d0, d1, s.xs, s.xe, s.os, s.oe)) s.os = s.oe = 0;
    }
    f(y, s);
  }
}

template <class F, class Skip>
void BitmapDraw::turnedRows(const PixelRect& a, F& f, Skip& skip) const {
  using namespace raster_detail;
  const double x0 = a.x0, x1 = a.x1;
  const int y0 = std::max({a.y0, inkU_.y0, inkV_.y0}), y1 = std::min({a.y1, inkU_.y1, inkV_.y1});
  const int core0 = hasCore_ ? std::max(coreU_.y0, coreV_.y0) : 0;
  const int core1 = hasCore_ ? std::min(coreU_.y1, coreV_.y1) : 0;
  RowSpan s;
  for (int y = y0; y < y1; ++y) {
    if (skip(y)) continue;
    const double yy = y;
    double lo = std::max({x0, inkU_.lo + inkU_.slope * yy, inkV_.lo + inkV_.slope * yy});
    double hi = std::min({x1, inkU_.hi + inkU_.slope * yy, inkV_.hi + inkV_.slope * yy});
    if (!(lo < hi) || !pixelsOf(lo, hi, s.xs, s.xe)) continue;
    s.os = s.oe = 0;
    if (y >= core0 && y < core1) {
      lo = std::max({double(s.xs), coreU_.lo + coreU_.slope * yy, coreV_.lo + coreV_.slope * yy});
      hi = std::min({double(s.xe), coreU_.hi + coreU_.slope * yy, coreV_.hi + coreV_.slope * yy});
      if (!(lo < hi) || !pixelsOf(lo, hi, s.os, s.oe)) s.os = s.oe = 0;
    }
    f(y, s);
  }
}

}  // namespace vt
