#include "engine/render/bitmap.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/pixel_math.h"

namespace vt {

void Bitmap::findInk() {
  inkBegin.assign(size_t(std::max(0, height)), 0);
  inkEnd.assign(size_t(std::max(0, height)), 0);
  if (width > 65535) return inkBegin.clear(), inkEnd.clear();
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
    int b = 0, e = width;
    while (b < e && (row[b] >> 24) == 0) ++b;
    while (e > b && (row[e - 1] >> 24) == 0) --e;
    inkBegin[size_t(y)] = uint16_t(b);
    inkEnd[size_t(y)] = uint16_t(e);
  }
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
