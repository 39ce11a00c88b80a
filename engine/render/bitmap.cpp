#include "engine/render/bitmap.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/pixel_math.h"

namespace vt {

namespace {

// The longest run of fully opaque pixels in each row.
struct Run {
  int begin = 0, end = 0;
};

Run longestOpaqueRun(const uint32_t* row, int begin, int end) {
  Run best;
  for (int x = begin; x < end;) {
    while (x < end && (row[x] >> 24) != 255) ++x;
    int start = x;
    while (x < end && (row[x] >> 24) == 255) ++x;
    if (x - start > best.end - best.begin) best = {start, x};
  }
  return best;
}

// A large rectangle inside the rows' opaque runs: grown downwards from a few dozen start rows,
// keeping the largest area seen. Not always the largest there is; big enough to hide what
// lies under the middle of a crate or a bottle.
PixelRect largestOpaqueRect(const std::vector<Run>& runs) {
  const int height = int(runs.size());
  const int step = std::max(1, height / 48);
  PixelRect best;
  long bestArea = 0;
  for (int top = 0; top < height; top += step) {
    int lo = runs[size_t(top)].begin, hi = runs[size_t(top)].end;
    for (int bottom = top; bottom < height && lo < hi; ++bottom) {
      lo = std::max(lo, runs[size_t(bottom)].begin);
      hi = std::min(hi, runs[size_t(bottom)].end);
      long area = long(hi - lo) * long(bottom + 1 - top);
      if (hi > lo && area > bestArea) {
        bestArea = area;
        best = {lo, top, hi, bottom + 1};
      }
    }
  }
  return best;
}

}  // namespace

void Bitmap::findInk() {
  ink.clear();
  opaqueCore = {};
  if (width > 65535 || height <= 0) return;
  ink.resize(size_t(height));
  std::vector<Run> runs(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
    int b = 0, e = width;
    while (b < e && (row[b] >> 24) == 0) ++b;
    while (e > b && (row[e - 1] >> 24) == 0) --e;
    Run solid = longestOpaqueRun(row, b, e);
    runs[size_t(y)] = solid;
    bool uniform = std::all_of(row, row + width, [&](uint32_t p) { return p == row[0]; });
    ink[size_t(y)] = {uint16_t(b), uint16_t(e), uint16_t(solid.begin), uint16_t(solid.end),
                      uniform};
  }
  opaqueCore = largestOpaqueRect(runs);
}

Bitmap bitmapFromSurface(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return {};
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return {};
  Bitmap out(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        size_t(y) * size_t(argb->pitch));
    for (int x = 0; x < argb->w; ++x) out.at(x, y) = premultiply(row[x]);
  }
  SDL_UnlockSurface(argb);
  if (argb != surface) SDL_FreeSurface(argb);
  return out;
}

}  // namespace vt
