/*
 * Draws a text block by rendering it at the em's size in frame pixels and mapping the bitmap back
 * through the object's transform. The bounds are estimated separately, without touching the text
 * engine.
 */
#include "engine/render/text_mesh.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster.h"

namespace vt {

bool TextMesh::worldBounds(Vec2& min, Vec2& max) const {
  if (text.empty()) return false;
  // Without measuring: a generous box of the text's length.
  size_t lines = 1 + size_t(std::count(text.begin(), text.end(), '\n'));
  float em = emWorldSize();
  Vec2 lossy = transform().lossyScale().xy();
  float s = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
  // Reaches the full length in every direction, because the anchor may put the text on any side of
  // the origin.
  float reach = em * s * (float(text.size()) + float(lines) * 2);
  Vec2 c = transform().position().xy();
  min = c - Vec2{reach, reach};
  max = c + Vec2{reach, reach};
  return true;
}

void TextMesh::draw(DrawContext& ctx) {
  if (text.empty() || color.a <= 0) return;
  Affine2 toFrame = ctx.worldToFrame * worldAffine(transform());
  float unitPixels = std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  float em = emWorldSize();
  int pixelSize = std::clamp(int(std::lround(em * unitPixels)), 2, 512);
  // Text with an em below one pixel is skipped.
  if (em * unitPixels < 1) return;
  TextStyle style;
  style.pixelSize = pixelSize;
  style.bold = bold;
  style.lineSpacing = lineSpacing;
  style.align = alignment;
  const TextImage* image = ctx.text.render(text, style);
  if (!image) return;
  const Bitmap& b = image->bitmap;
  // Uses the clamped size, so the text keeps its world size when the bitmap resolution is limited.
  float f = em / float(pixelSize);  // local units per bitmap pixel
  float w = float(b.width) * f, h = float(b.height) * f;
  // Flips y, since bitmap rows run downwards. UpperLeft gives no offset, MiddleCenter (-w/2, h/2).
  Affine2 texelToLocal{f, 0, 0, -f, -anchorX(anchor) * w, (1 - anchorY(anchor)) * h};
  ctx.draw.bitmap(b, {0, 0, b.width, b.height}, toFrame * texelToLocal, color);
}

}  // namespace vt
