#pragma once
// The software rasteriser every frame is drawn with: bitmaps under any affine map (nearest
// sampling, colour tint, source-over blending) and textured, coloured triangles. Plain loops
// over the frame's pixels, so headless and windowed frames are the same pixels; SDL's own
// software renderer is several times too slow for scaled, rotated or tinted sprites.

#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/affine.h"
#include "engine/render/frame_view.h"

namespace vt {

struct Bitmap;

void fillRect(FrameView& frame, const PixelRect& rect, Color color);

// Draws `source` pixels `srcRect` (in the bitmap, y down) mapped into the frame by
// `sourceToFrame` (source pixel coordinates to frame pixel coordinates), tinted by `tint`
// (see BitmapDraw, which draws it row by row).
void drawBitmap(FrameView& frame, const Bitmap& source, const PixelRect& srcRect,
                const Affine2& sourceToFrame, Color tint = Color::white());

struct RasterVertex {
  Vec2 position;  // frame pixels
  Vec2 uv;        // texture pixels; ignored without a texture
  Color color = Color::white();
};

// Triangles (three indices each). With a texture each pixel is texel × colour, else colour.
void drawTriangles(FrameView& frame, const Bitmap* texture, std::span<const RasterVertex> vertices,
                   std::span<const int> indices);

}  // namespace vt
