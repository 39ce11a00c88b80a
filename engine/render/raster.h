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

// The parts of frame rows that opaque drawing still to come covers entirely, so drawing there
// now would be overwritten: bit c of a row's mask stands for the frame columns
// [c * columnWidth, (c + 1) * columnWidth). Rows are grouped, one mask per group.
struct CoverMask {
  int y0 = 0;  // the first row of masks[0]
  int rowsPerMask = 8;
  int columnWidth = 1;
  const uint64_t* masks = nullptr;
  uint64_t at(int y) const { return masks[(y - y0) / rowsPerMask]; }
};

// `cover` (may be null) names the parts not to draw.
void fillRect(FrameView& frame, const PixelRect& rect, Color color,
              const CoverMask* cover = nullptr);

// Draws `source` pixels `srcRect` (in the bitmap, y down) mapped into the frame by
// `sourceToFrame` (source pixel coordinates to frame pixel coordinates), tinted by `tint`.
void drawBitmap(FrameView& frame, const Bitmap& source, const PixelRect& srcRect,
                const Affine2& sourceToFrame, Color tint = Color::white(),
                const CoverMask* cover = nullptr);

// The frame pixels that drawBitmap surely paints fully opaque (a rectangle inside the
// source's opaque core, upright maps and opaque tints only); empty when there is none.
PixelRect opaqueFrameRect(const Bitmap& source, const PixelRect& srcRect,
                          const Affine2& sourceToFrame, Color tint);

struct RasterVertex {
  Vec2 position;  // frame pixels
  Vec2 uv;        // texture pixels; ignored without a texture
  Color color = Color::white();
};

// Triangles (three indices each). With a texture each pixel is texel × colour, else colour.
void drawTriangles(FrameView& frame, const Bitmap* texture, std::span<const RasterVertex> vertices,
                   std::span<const int> indices);

}  // namespace vt
