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
  // Per row, the first and one-past-last column that is not fully transparent (empty: not
  // measured). Lets the rasteriser skip the clear margins of a picture.
  std::vector<uint16_t> inkBegin, inkEnd;
  // A large rectangle of fully opaque pixels (empty: none, or not measured). What is drawn
  // over it upright need not be drawn first.
  PixelRect opaqueCore;

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0)
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  bool empty() const { return width <= 0 || height <= 0; }
  size_t bytes() const { return pixels.size() * sizeof(uint32_t); }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Measures inkBegin/inkEnd and opaqueCore; call again after changing the pixels.
  void findInk();
};

// Copies any SDL surface into a premultiplied bitmap; an empty bitmap when it cannot be read.
Bitmap bitmapFromSurface(SDL_Surface* surface);

}  // namespace vt
