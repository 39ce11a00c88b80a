// Drawing the runs of a turned bitmap: the runs' source coordinates are worked out a batch at a
// time, their texels fetched into the cache while the batch before is drawn, and each batch
// goes to the span loops in one call.
#include <algorithm>
#include <cstdint>

#include "engine/render/bitmap_draw.h"
#include "engine/render/span_kernels.h"

namespace vt {

void BitmapDraw::drawTurned(const FrameView& frame, const SpanKernels& kernels, const RowRun* runs,
                            size_t n, const TintFactors* tint) const {
  constexpr size_t kBatch = 16;
  const Bitmap& b = *source_;
  const uint32_t* pixels = b.pixels.data();
  const size_t width = size_t(b.width);
  TurnedRuns spans{pixels,     b.width, stepU_,     stepV_,  sr_.x0,
                   sr_.x1 - 1, sr_.y0,  sr_.y1 - 1, nullptr, 0};
  // A prefetch never faults, so the address needs no clamping (as an integer: it may lie a
  // texel outside the bitmap).
  auto fetch = [&](int64_t u, int64_t v) {
    __builtin_prefetch(reinterpret_cast<const void*>(
        reinterpret_cast<uintptr_t>(pixels) +
        uintptr_t(((v >> 16) * int64_t(width) + (u >> 16)) * int64_t(sizeof(uint32_t)))));
  };
  // Works out runs [first, first + count) into `out` and fetches the texels at both ends of
  // each (a run walks a slanted line across rows far apart in memory).
  auto prepareBatch = [&](TurnedRun* out, const RowRun* first, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const RowRun& r = first[i];
      const int64_t skip = r.x0 - anchor_, last = r.x1 - 1 - r.x0;
      const int64_t u = fixedU(r.y) + skip * stepU_, v = fixedV(r.y) + skip * stepV_;
      out[i] = {frame.row(r.y) + r.x0, r.x1 - r.x0, r.x0, u, v};
      fetch(u, v);
      fetch(u + last * stepU_, v + last * stepV_);
    }
  };
  TurnedRun batches[2][kBatch];
  size_t count = std::min(n, kBatch);
  prepareBatch(batches[0], runs, count);
  for (size_t done = 0, which = 0; done < n; which ^= 1) {
    const size_t next = done + count, nextCount = std::min(n - next, kBatch);
    if (nextCount) prepareBatch(batches[which ^ 1], runs + next, nextCount);
    spans.runs = batches[which];
    spans.count = int(count);
    kernels.turned(spans, tint);
    done = next, count = nextCount;
  }
}

}  // namespace vt
