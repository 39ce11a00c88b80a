#pragma once
// A writable view of opaque ARGB pixels (the frame, or a bitmap being composed) with a clip
// rectangle. Coordinates are pixels, origin top-left, y down.

#include <algorithm>
#include <cstdint>

namespace vt {

struct Bitmap;

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

struct FrameView {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  PixelRect clip;

  uint32_t* row(int y) const { return pixels + ptrdiff_t(y) * stride; }
  static FrameView of(Bitmap& bitmap);
};

}  // namespace vt
