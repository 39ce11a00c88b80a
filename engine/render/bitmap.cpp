#include "engine/render/bitmap.h"

#include <SDL.h>

#include "engine/render/pixel_math.h"

namespace vt {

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
