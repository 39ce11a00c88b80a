/*
 * Draws pieces of shattered sprites as textured triangles, and supplies the shatter code with the
 * sprite details of an object about to break. Drawing places the fragment's polygon in the frame,
 * fetches its sprite's bitmap at a matching scale and records the triangles in the draw list.
 */
#include "engine/render/fragment_drawing.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/shatter_fragment.h"
#include "engine/physics/sprite_shatter.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"

namespace vt {

void drawShatterFragment(DrawContext& ctx, const ShatterFragment& f) {
  size_t n = std::min(f.uvPolygon.size(), f.localPolygon.size());
  if (n < 3 || f.tint.a <= 0) return;
  const SpriteInfo* info = ctx.catalog.find(f.sprite);
  if (!info) return;
  Affine2 toFrame = ctx.worldToFrame * worldAffine(f.transform());
  // The larger axis scale is used, so an unevenly stretched fragment has enough texels along its
  // longer axis.
  float unitPixels = std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  SpriteRaster raster = ctx.sprites.get(*info, unitPixels / info->unitsPerWorldUnit, false);
  if (!raster.bitmap) return;
  const Bitmap& b = *raster.bitmap;
  std::vector<RasterVertex> verts;
  verts.reserve(n);
  // Texture v runs upwards but bitmap rows run down: v 0.25 in a bitmap 64 high lands at row 48.
  for (size_t i = 0; i < n; ++i) {
    Vec2 uv = f.uvPolygon[i];
    verts.push_back({toFrame.apply(f.localPolygon[i]),
                     {uv.x * float(b.width), (1 - uv.y) * float(b.height)},
                     f.tint});
  }
  std::vector<int> idx;
  // A fan around vertex 0, which fills a convex polygon exactly: five points give (0,1,2),
  // (0,2,3), (0,3,4).
  for (size_t i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
  // Vertices and indices are copied, but the bitmap is kept by pointer until replay.
  ctx.draw.triangles(&b, verts, idx);
}

void installShatterSpriteSource() {
  setShatterSpriteSource([](const GameObject& o) -> std::optional<ShatterSprite> {
    const SpriteRenderer* r = o.getComponent<SpriteRenderer>();
    // Looked up on each call, so the source can be installed before an engine exists.
    Engine* e = Engine::current();
    if (!r || !e || !r->sprite.valid()) return std::nullopt;
    const SpriteInfo* info = SpriteCatalog::forAssetDir(e->config().assetDir).find(r->sprite.name);
    if (!info) return std::nullopt;
    ShatterSprite s;
    s.sprite = r->sprite.name;
    s.tint = r->color;
    s.size = info->worldSize();
    s.pivot = info->pivot;
    s.sortingLayer = r->sortingLayerName;
    s.sortingOrder = r->sortingOrder;
    return s;
  });
}

}  // namespace vt
