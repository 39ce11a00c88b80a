#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"

namespace vt {

const SpriteInfo* SpriteRenderer::find(SpriteCatalog& catalog) const {
  if (!sprite.valid()) return nullptr;
  if (foundIn_ != &catalog || foundName_ != sprite.name) {
    found_ = catalog.find(sprite.name);
    foundIn_ = &catalog;
    foundName_ = sprite.name;
  }
  return found_;
}

const SpriteInfo* SpriteRenderer::find() const {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  return find(SpriteCatalog::forAssetDir(e->config().assetDir));
}

Vec2 SpriteRenderer::spriteSize() const {
  const SpriteInfo* info = find();
  return info ? info->worldSize() : Vec2{};
}

bool SpriteRenderer::localQuad(const SpriteInfo& info, Vec2& min, Vec2& max) const {
  Vec2 size = info.worldSize();
  min = {-info.pivot.x * size.x, -info.pivot.y * size.y};
  max = {(1 - info.pivot.x) * size.x, (1 - info.pivot.y) * size.y};
  if (flipX) std::swap(min.x, max.x), min.x = -min.x, max.x = -max.x;
  if (flipY) std::swap(min.y, max.y), min.y = -min.y, max.y = -max.y;
  return true;
}

bool SpriteRenderer::tileRange(Vec2 viewMin, Vec2 viewMax, Vec2& step, int& first,
                               int& last) const {
  // Enough copies for any window on a backdrop tile; a sliver of a sprite cannot flood a frame.
  constexpr int kMostCopies = 64;
  Vec2 lo, hi;
  const SpriteInfo* info = find();
  if (!info || !localQuad(*info, lo, hi)) return false;
  Affine2 m = placement();
  step = m.applyVector({std::fabs(hi.x - lo.x), 0});
  if (std::fabs(step.x) < 1e-4f) return false;
  // The sprite's own extent along x, and how many steps reach each side of the view.
  float a = m.apply(lo).x, b = m.apply(hi).x;
  float left = std::min(a, b), right = std::max(a, b), dx = std::fabs(step.x);
  if (step.x < 0) step = step * -1.0f;
  first = -std::min(kMostCopies, std::max(0, int(std::ceil((left - viewMin.x) / dx))));
  last = std::min(kMostCopies, std::max(0, int(std::ceil((viewMax.x - right) / dx))));
  return true;
}

void SpriteRenderer::drawUnderlay(DrawContext& ctx) {
  const SpriteInfo* info = ctx.catalog.find(underlay.name);
  if (!info) return;
  Affine2 toFrame = ctx.worldToFrame * placement();
  float upw = info->unitsPerWorldUnit;
  float pixelsPerFileUnit =
      std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d)) / upw;
  if (pixelsPerFileUnit * std::max(info->size.x, info->size.y) < 0.5f) return;
  SpriteRaster raster = ctx.sprites.get(*info, pixelsPerFileUnit);
  if (!raster.bitmap) return;
  float k = raster.scale * upw;
  Affine2 texelToLocal{1 / k,
                       0,
                       0,
                       -1 / k,
                       -info->pivot.x * info->size.x / upw,
                       (1 - info->pivot.y) * info->size.y / upw};
  const Bitmap& b = *raster.bitmap;
  ctx.draw.bitmap(b, {0, 0, b.width, b.height}, toFrame * texelToLocal,
                  Color{1, 1, 1, std::min(1.0f, color.a)});
}

bool SpriteRenderer::worldBounds(Vec2& min, Vec2& max) const {
  Vec2 lo, hi;
  const SpriteInfo* info = find();
  if (!info || !localQuad(*info, lo, hi)) return false;
  if (tileX) return false;  // it reaches as far as any view: never culled
  Affine2 m = placement();
  Vec2 c[4] = {m.apply(lo), m.apply({hi.x, lo.y}), m.apply(hi), m.apply({lo.x, hi.y})};
  min = max = c[0];
  for (const Vec2& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return true;
}

const SpriteInfo* SpriteRenderer::rasterNeed(const Affine2& worldToFrame, SpriteCatalog& catalog,
                                             float& pixelsPerFileUnit, bool& upright) const {
  const SpriteInfo* info = find(catalog);
  if (!info) return nullptr;
  return rasterNeed(worldToFrame * placement(), info, pixelsPerFileUnit, upright);
}

const SpriteInfo* SpriteRenderer::rasterNeed(const Affine2& toFrame, const SpriteInfo* info,
                                             float& pixelsPerFileUnit, bool& upright) const {
  pixelsPerFileUnit = std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d)) /
                      info->unitsPerWorldUnit;
  if (pixelsPerFileUnit * std::max(info->size.x, info->size.y) < 0.5f) return nullptr;  // sub-pixel
  upright = std::fabs(toFrame.b) < 1e-6f && std::fabs(toFrame.c) < 1e-6f;
  return info;
}

void SpriteRenderer::draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  if (underlay.valid()) drawUnderlay(ctx);
  float pixelsPerFileUnit = 0;
  bool upright = true;
  const SpriteInfo* info = find(ctx.catalog);
  if (!info) return;
  Affine2 toFrame = ctx.worldToFrame * placement();
  if (!rasterNeed(toFrame, info, pixelsPerFileUnit, upright)) return;
  float upw = info->unitsPerWorldUnit;
  SpriteRaster raster = ctx.sprites.get(*info, pixelsPerFileUnit, upright, raster_);
  if (!raster.bitmap) return;
  float k = raster.scale * upw;
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  // Bitmap pixels (y down from the top-left) to sprite-local world units.
  Affine2 texelToLocal{fx / k,
                       0,
                       0,
                       -fy / k,
                       -fx * info->pivot.x * info->size.x / upw,
                       fy * (1 - info->pivot.y) * info->size.y / upw};
  const Bitmap& b = *raster.bitmap;
  Vec2 step;
  int first = 0, last = 0;
  if (!tileX || !tileRange(ctx.viewMin, ctx.viewMax, step, first, last)) first = last = 0;
  Affine2 map = toFrame * texelToLocal;
  Vec2 frameStep = ctx.worldToFrame.applyVector(step);
  for (int i = first; i <= last; ++i) {
    Affine2 copy = map;
    copy.tx += frameStep.x * float(i);
    copy.ty += frameStep.y * float(i);
    ctx.draw.bitmap(b, {0, 0, b.width, b.height}, copy, color);
  }
}

}  // namespace vt
