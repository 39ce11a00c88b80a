#pragma once
// Pixels in memory: premultiplied ARGB, one uint32 per pixel (0xAARRGGBB with the colour
// already multiplied by alpha), rows top to bottom. Sprites, text and built-in textures are
// all bitmaps; the frame itself is an SDL surface of the same layout.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/frame_view.h"

struct SDL_Surface;

namespace vt {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Per row (empty: not measured), where its ink lies and its longest fully opaque run: the
  // rasteriser skips the clear margins of a picture, and what lies under the solid part.
  struct RowInk {
    uint16_t begin = 0, end = 0;            // first and one-past-last column not fully clear
    uint16_t solidBegin = 0, solidEnd = 0;  // begin == end: no opaque pixel
    bool uniform = false;                   // every pixel of the row the same (a sky's rows)
  };
  std::vector<RowInk> ink;
  // A large rectangle of fully opaque pixels (empty: none, or not measured): the same for
  // bitmaps drawn turned.
  PixelRect opaqueCore;

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0)
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  bool empty() const { return width <= 0 || height <= 0; }
  size_t bytes() const { return pixels.size() * sizeof(uint32_t); }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Measures the ink, the solid runs and opaqueCore; call again after changing the pixels.
  void findInk();
};

// Copies any SDL surface into a premultiplied bitmap; an empty bitmap when it cannot be read.
Bitmap bitmapFromSurface(SDL_Surface* surface);

}  // namespace vt
