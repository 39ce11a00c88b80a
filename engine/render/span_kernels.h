#pragma once
// The inner loops of the rasteriser: one frame row of a bitmap blended over the frame. Each
// loop exists as plain C++ and, on x86, with SSE2 and AVX2; the widest the processor runs is
// chosen once at start. Every version gives exactly the pixels of the plain one.

#include <cstdint>
#include <string_view>

#include "engine/render/pixel_math.h"

namespace vt {

// Frame pixels dst[0..count) take source texels along a line of fixed-point (16.16) source
// coordinates, clamped to the source rectangle: texel(i) = (u + i*stepU) >> 16. The vector
// loops step coordinates in 32-bit lanes: callers keep every coordinate of a span, eight steps
// either side included, within ±kLaneLimit (fitsLanes), or use the plain loops.
constexpr int64_t kLaneLimit = int64_t(1) << 30;

struct StraightSpan {
  uint32_t* dst;
  int count;
  int before;  // pixels of the same frame row before dst, which a loop may rewrite unchanged
  const uint32_t* line;   // the source row
  const uint32_t* limit;  // the end of the memory that may be read past the row (the bitmap's)
  int64_t u, stepU;
  int64_t umin, umax;  // inclusive
};

// Texels src[0..count) of one source row at unit scale, none clamped (bitmaps drawn at their
// own size); the most often drawn span.
struct UnitSpan {
  uint32_t* dst;
  int count;
  int before;  // as in StraightSpan
  const uint32_t* src;
  int64_t readable;  // texels of the bitmap before src, which a loop may read and not use
};

// The same along slanted lines through the whole source (rotated bitmaps), for several runs of
// one bitmap at once: the loops set up their constants once, not per run (runs average about a
// dozen pixels).
struct TurnedRun {
  uint32_t* dst;
  int count;
  int before;    // as in StraightSpan
  int64_t u, v;  // the source coordinates of dst[0]
};
struct TurnedRuns {
  const uint32_t* src;
  int stride;  // source pixels per row
  int64_t stepU, stepV;
  int64_t umin, umax, vmin, vmax;  // inclusive
  const TurnedRun* runs;
  int count;
};

enum class SimdLevel { Scalar, Sse2, Avx2 };

struct SpanKernels {
  SimdLevel level;
  // `tint` null: the texels as they are.
  void (*straight)(const StraightSpan&, const TintFactors* tint);
  // Several unit-scale spans of one bitmap, one call for them all (they are many and short).
  void (*unit)(const UnitSpan* spans, int count, const TintFactors* tint);
  void (*turned)(const TurnedRuns&, const TintFactors* tint);
  // dst[0..count) = colour over dst (premultiplied `color`).
  void (*fill)(uint32_t* dst, int count, uint32_t color);
};

// The kernels in use: the widest the processor runs, unless setSimdLevel chose others.
const SpanKernels& spanKernels();
// The plain loops, for spans whose coordinates leave the lanes' range.
const SpanKernels& plainSpanKernels();
// Uses `level` from now on (tests and benchmarks compare them); false, changing nothing, when
// this processor or build cannot run it.
bool setSimdLevel(SimdLevel level);
// The widest level this processor runs.
SimdLevel bestSimdLevel();
std::string_view simdLevelName(SimdLevel level);

}  // namespace vt
