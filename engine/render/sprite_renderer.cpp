/*
 * Draws a sprite by mapping its bitmap's pixels to sprite-local units, then through the placement
 * to the frame. Work is kept at three levels: the catalog entry while the name stays, the world
 * box while the placement and flips stay, and the finished draw command while every input is bit
 * for bit the same. cullBounds leaves the entry it found for the draw of the same pass. Tiled
 * sprites take a path of their own: they are not culled, and their commands are made anew at each
 * draw.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/bitmap_draw.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"

namespace vt {

namespace {
// Bit for bit: a kept result stands only for exactly the inputs it was made from.
template <class T>
bool sameBits(const T& a, const T& b) {
  // Stricter than ==, as 0 and -0 count as different; such a miss merely costs working the result
  // out again.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

struct SpriteRenderer::DrawMemo {
  Affine2 worldToFrame, placement;   // the frame map follows from the two
  const SpriteInfo* info = nullptr;  // null: nothing kept
  Color color;
  bool flipX = false, flipY = false;
  const Bitmap* bitmap = nullptr;
  BitmapDraw prepared;
  bool paints = false;  // prepared is recorded (it paints something)
};

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

const SpriteInfo* SpriteRenderer::find(SpriteCatalog& catalog) const {
  if (!sprite.valid()) return nullptr;
  // A null answer is remembered too, so a missing sprite is not looked up again until the name or
  // the catalog changes.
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

// The pivot is the origin, and a flip mirrors about it. A 2 × 1 sprite with pivot x 0.25 spans x
// from -0.5 to 1.5; with flipX the ends are swapped and negated, giving -1.5 to 0.5, so min stays
// below max.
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
  // A sprite turned upright steps almost straight up and could not fill the view sideways; the
  // caller then draws the single copy.
  if (std::fabs(step.x) < 1e-4f) return false;
  // The sprite's own extent along x, and how many steps reach each side of the view.
  float a = m.apply(lo).x, b = m.apply(hi).x;
  float left = std::min(a, b), right = std::max(a, b), dx = std::fabs(step.x);
  // Makes the step point right, so negative copies lie to the left even when the sprite is
  // mirrored or turned round.
  if (step.x < 0) step = step * -1.0f;
  // With the sprite from -1 to 1, a step of 2 and a view from -6 to 4, first is -ceil(5 / 2) = -3
  // and last is ceil(3 / 2) = 2. Clamping at 0 keeps the sprite itself in the range.
  first = -std::min(kMostCopies, std::max(0, int(std::ceil((left - viewMin.x) / dx))));
  last = std::min(kMostCopies, std::max(0, int(std::ceil((viewMax.x - right) / dx))));
  return true;
}

void SpriteRenderer::drawUnderlay(DrawContext& ctx) {
  const SpriteInfo* info = ctx.catalog.find(underlay.name);
  if (!info) return;
  Affine2 toFrame = ctx.worldToFrame * placement();
  float upw = info->unitsPerWorldUnit;
  // The larger of the two axis scales decides, so a sprite stretched along one axis is rasterised
  // finely enough for that axis.
  float pixelsPerFileUnit =
      std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d)) / upw;
  if (pixelsPerFileUnit * std::max(info->size.x, info->size.y) < 0.5f) return;
  SpriteRaster raster = ctx.sprites.get(*info, pixelsPerFileUnit);
  if (!raster.bitmap) return;
  float k = raster.scale * upw;
  // Bitmap rows run down while local y runs up, hence the negative y scale. For a 200 × 100 file
  // at 100 units per world unit, raster scale 2 and a centred pivot, k is 200: pixel (0, 0) lands
  // on (-1, 0.5) and pixel (400, 200) on (1, -0.5).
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
  return boundsOf(find(), min, max);
}

bool SpriteRenderer::cullBounds(const DrawContext& ctx, Vec2& min, Vec2& max) const {
  // Stored even when null, so draw in the same pass can skip the lookup for a missing sprite as
  // well.
  culledInfo_ = find(ctx.catalog);
  culledPass_ = ctx.pass;
  return boundsOf(culledInfo_, min, max);
}

bool SpriteRenderer::boundsOf(const SpriteInfo* info, Vec2& min, Vec2& max) const {
  Vec2 lo, hi;
  if (!info) return false;
  if (tileX) return false;  // it reaches as far as any view: never culled
  const Affine2& m = placement();
  if (bounds_.info == info && bounds_.flipX == flipX && bounds_.flipY == flipY &&
      sameBits(bounds_.placement, m)) {
    min = bounds_.min, max = bounds_.max;
    return true;
  }
  if (!localQuad(*info, lo, hi)) return false;
  // A turned sprite's box can be set by any of the corners, so all four are mapped rather than
  // just two opposite ones.
  Vec2 c[4] = {m.apply(lo), m.apply({hi.x, lo.y}), m.apply(hi), m.apply({lo.x, hi.y})};
  min = max = c[0];
  for (const Vec2& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  bounds_ = {m, info, flipX, flipY, min, max};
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
  // Mirroring and uneven scale still count as upright, since they leave b and c at zero; a quarter
  // turn does not.
  upright = std::fabs(toFrame.b) < 1e-6f && std::fabs(toFrame.c) < 1e-6f;
  return info;
}

void SpriteRenderer::draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  if (underlay.valid()) drawUnderlay(ctx);
  float pixelsPerFileUnit = 0;
  bool upright = true;
  // Nothing a renderer draws changes sprites: what culling found in this pass stands.
  const SpriteInfo* info =
      ctx.pass != 0 && culledPass_ == ctx.pass ? culledInfo_ : find(ctx.catalog);
  if (!info) return;
  const Affine2& placed = placement();
  // A sprite drawn as last time (standing still, same look) records the same command again.
  DrawMemo* memo = drawn_.get();
  SpriteRaster raster;
  // The order matters: touch is reached when all the inputs match and the cache still remembers
  // raster_. Its bitmap must also be the one the command was prepared from, or the command would
  // point at other pixels.
  if (memo && memo->info == info && !tileX && memo->flipX == flipX && memo->flipY == flipY &&
      sameBits(memo->color, color) && sameBits(memo->placement, placed) &&
      sameBits(memo->worldToFrame, ctx.worldToFrame) && ctx.sprites.remembers(raster_) &&
      (raster = ctx.sprites.touch(raster_)).bitmap == memo->bitmap) {
    if (memo->paints) ctx.draw.bitmap(memo->prepared);
    return;
  }
  Affine2 toFrame = ctx.worldToFrame * placed;
  if (!rasterNeed(toFrame, info, pixelsPerFileUnit, upright)) return;
  float upw = info->unitsPerWorldUnit;
  if (!memo) drawn_ = std::make_unique<DrawMemo>(), memo = drawn_.get();
  // Invalidates the kept command before anything can fail. An early return or a tiled draw then
  // leaves nothing that a later draw could replay; info is set again once a single copy has been
  // prepared.
  memo->info = nullptr;
  raster = ctx.sprites.get(*info, pixelsPerFileUnit, upright, raster_);
  if (!raster.bitmap) return;
  float k = raster.scale * upw;
  // The flips go into both the scale and the offset, which mirrors about the pivot and covers the
  // same area as localQuad.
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
  // Without tiling the loop runs once with i = 0, so the step adds nothing.
  if (!tileX || !tileRange(ctx.viewMin, ctx.viewMax, step, first, last)) first = last = 0;
  Affine2 map = toFrame * texelToLocal;
  Vec2 frameStep = ctx.worldToFrame.applyVector(step);
  for (int i = first; i <= last; ++i) {
    Affine2 copy = map;
    copy.tx += frameStep.x * float(i);
    copy.ty += frameStep.y * float(i);
    if (tileX || !ctx.sprites.remembers(raster_)) {
      ctx.draw.bitmap(b, {0, 0, b.width, b.height}, copy, color);
      continue;
    }
    // One copy from an exact size: kept for the next frame.
    memo->paints = !b.empty() && memo->prepared.prepare(b, {0, 0, b.width, b.height}, copy, color);
    if (memo->paints) ctx.draw.bitmap(memo->prepared);
    memo->worldToFrame = ctx.worldToFrame;
    memo->placement = placed;
    memo->info = info;
    memo->color = color;
    memo->flipX = flipX, memo->flipY = flipY;
    memo->bitmap = raster.bitmap;
  }
}

}  // namespace vt
