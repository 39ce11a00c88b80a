/*
 * Draws a string into its element's rectangle. drawUi picks the font size, has the text engine
 * render a bitmap at the size it will have on screen, and maps that bitmap back into the
 * rectangle. Shadow, rim and letters are layers drawn back to front, each as a plain bitmap or,
 * when a subclass bends its vertices, as a mesh through drawBent.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/raster.h"
#include "engine/render/text_engine.h"
#include "engine/ui/ui_draw_context.h"

namespace vt {

namespace {
TextStyle styleFor(int size, float pixelsPerUnit, bool bold, float spacing, TextAnchor align,
                   bool wrap, float rectWidthPixels) {
  TextStyle s;
  // Size 14 at 2 pixels per unit renders at 28 pixels.
  s.pixelSize = std::clamp(int(std::lround(float(size) * pixelsPerUnit)), 1, 512);
  s.bold = bold;
  s.lineSpacing = spacing;
  s.align = alignOf(align);
  // A width of 0 stands for no wrapping, so a very narrow rectangle that does wrap gets at least
  // 1.
  s.wrapWidth = wrap ? std::max(1, int(std::floor(rectWidthPixels))) : 0;
  return s;
}
}  // namespace

int Text::fitSize(UiDrawContext& ctx, float ppu, Vec2 rectPixels) {
  // The key holds the inputs the fit is reused for; a new field that changes the measured size
  // must join it, or a stale size is returned. A fitResult_ of 0 means nothing has been fitted
  // yet.
  FitKey key{text,        minSize, maxSize, int(rectPixels.x), int(rectPixels.y), ppu,
             lineSpacing, bold,    wrap};
  if (key == fitKey_ && fitResult_ > 0) return fitResult_;
  int lo = std::max(1, minSize), hi = std::max(lo, maxSize), best = lo;
  // Binary search for the largest size that fits. From 10..40 it tries 25, then 33 if that fits or
  // 17 if not. When nothing fits, the smallest size stays.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    auto [w, h] = ctx.text.measure(
        text, styleFor(mid, ppu, bold, lineSpacing, alignment, wrap, rectPixels.x));
    if (float(w) <= rectPixels.x + 0.5f && float(h) <= rectPixels.y + 0.5f) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitKey_ = key;
  fitResult_ = best;
  return best;
}

void Text::drawUi(UiDrawContext& ctx) {
  Color c = drawColor(ctx);
  if (text.empty() || c.a <= 0) return;
  UiRect r = rect();
  Affine2 toFrame = uiToFrame(transform(), ctx.screenHeight);
  // The larger axis scale is used, so an unevenly stretched element still gets enough pixels.
  // Lengths, unlike single matrix entries, are unchanged by rotation.
  float ppu = std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  if (ppu <= 1e-4f) return;
  Vec2 rectPixels = r.size() * ppu;
  shownSize_ = bestFit ? fitSize(ctx, ppu, rectPixels) : fontSize;
  TextStyle style = styleFor(shownSize_, ppu, bold, lineSpacing, alignment, wrap, rectPixels.x);
  const TextImage* image = ctx.text.render(text, style);
  if (!image) return;
  const Bitmap& b = image->bitmap;
  // Uses the rounded pixel size, so rounding does not change the text's size in the layout: 14
  // units rendered at 21 pixels give 2/3 unit per pixel.
  float f = float(shownSize_) / float(style.pixelSize);  // local units per bitmap pixel
  float w = float(b.width) * f, h = float(b.height) * f;
  // The block sits in the rectangle by the alignment's row and column.
  float x0 = wrap ? r.min.x : r.min.x + (r.size().x - w) * anchorX(alignment);
  float yTop = r.max.y - (r.size().y - h) * (1 - anchorY(alignment));
  // Bitmap rows run downwards while the element's y runs up, hence -f.
  Affine2 texelToLocal{f, 0, 0, -f, x0, yTop};
  // The rim in pixels of the text's bitmap. A rim narrower than two pixels is lost in the letters'
  // own soft edge, so it is never drawn thinner than that, however small the text is drawn.
  int rim = outlineWidth > 0 ? std::clamp(int(std::lround(outlineWidth / f)), 2, 64) : 0;
  const Bitmap* halo = rim > 0 && outlineColor.a > 0 ? ctx.text.halo(text, style, rim) : nullptr;
  const Bitmap& back = halo ? *halo : b;
  // The halo is larger than the letters' bitmap by the same margin on every side.
  float pad = halo ? float(halo->width - b.width) / 2 : 0;
  // Shifts the halo so the letters sit in its middle: a halo 8 pixels wider starts 4 pixels
  // further left and up.
  Affine2 backToLocal = texelToLocal * Affine2::translation({-pad, -pad});
  auto layer = [&](const Bitmap& bitmap, const Affine2& toLocal, Color tint) {
    if (tint.a <= 0) return;
    if (bendsVertices())
      drawBent(ctx, bitmap, toFrame, toLocal, tint);
    else
      ctx.draw.bitmap(bitmap, {0, 0, bitmap.width, bitmap.height}, toFrame * toLocal, tint);
  };
  // A shadow of alpha 0.6 under text at 0.5 is drawn at 0.3.
  auto faded = [&](Color base) { return Color{base.r, base.g, base.b, base.a * c.a}; };
  if (shadowOffset.sqrLength() > 0)
    layer(back, Affine2::translation(shadowOffset) * backToLocal, faded(shadowColor));
  if (halo) layer(*halo, backToLocal, faded(outlineColor));
  layer(b, texelToLocal, c);
}

void Text::drawBent(UiDrawContext& ctx, const Bitmap& b, const Affine2& toFrame,
                    const Affine2& texelToLocal, Color c) const {
  // Columns a few texels wide keep a bent line smooth at any size.
  constexpr int kColumnTexels = 4;
  // Rounded up, so 10 texels make 3 columns. Past 2048 texels the cap of 512 makes the columns
  // wider instead.
  int columns = std::clamp((b.width + kColumnTexels - 1) / kColumnTexels, 1, 512);
  std::vector<Vec2> positions;
  std::vector<Vec2> uvs;
  positions.reserve(size_t(columns + 1) * 2);
  uvs.reserve(positions.capacity());
  for (int i = 0; i <= columns; ++i) {
    float u = float(b.width) * float(i) / float(columns);
    // Each step adds a top and then a bottom vertex, the order the indices below rely on.
    for (float v : {0.0f, float(b.height)}) {
      uvs.push_back({u, v});
      positions.push_back(texelToLocal.apply({u, v}));
    }
  }
  // Bending happens in the element's own units, before the map to the frame, so it scales with the
  // element. An override must keep the number and order of positions, as each is paired with the
  // uv at the same index.
  modifyVertices(positions);
  std::vector<RasterVertex> verts;
  verts.reserve(positions.size());
  for (size_t i = 0; i < positions.size(); ++i)
    verts.push_back({toFrame.apply(positions[i]), uvs[i], c});
  std::vector<int> idx;
  idx.reserve(size_t(columns) * 6);
  for (int i = 0; i < columns; ++i) {
    // Two triangles per column; neighbouring columns share an edge, so no gap opens when it moves.
    int top = 2 * i, bottom = top + 1, nextTop = top + 2, nextBottom = top + 3;
    idx.insert(idx.end(), {top, nextTop, bottom, bottom, nextTop, nextBottom});
  }
  ctx.draw.triangles(&b, verts, idx);
}

}  // namespace vt
