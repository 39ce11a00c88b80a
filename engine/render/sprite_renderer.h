#pragma once
// Draws one sprite of the art set at its transform: pivot from the manifest, 100 file units
// per world unit unless the manifest says otherwise, tinted by `color`, mirrored by
// flipX/flipY or by a negative scale. With `tileX` copies of the sprite stand side by side to
// its left and right, as far as the view of the camera drawing it reaches (backdrops that must
// fill any window width). An `underlay` sprite is drawn first at the same place, taking only
// the tint's opacity, never its colour: a light rim that keeps a tinted dot readable over any
// backdrop.

#include <memory>
#include <string>

#include "engine/core/fade_target.h"
#include "engine/render/affine.h"
#include "engine/render/renderer2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_target.h"

namespace vt {

class SpriteCatalog;
struct SpriteInfo;

class SpriteRenderer : public Renderer2D, public FadeTarget, public SpriteTarget {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  Sprite sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  bool tileX = false;
  Sprite underlay;

  void draw(DrawContext& context) override;
  bool worldBounds(Vec2& min, Vec2& max) const override;
  bool cullBounds(const DrawContext& context, Vec2& min, Vec2& max) const override;
  // The sprite's size in world units before the transform's scale; zero without a sprite.
  Vec2 spriteSize() const;
  // The sprite drawn under `worldToFrame` and the pixels per file unit it is drawn at; null
  // when nothing would be drawn (no such sprite, smaller than a pixel). `upright`: drawn
  // unturned, so at its exact size.
  const SpriteInfo* rasterNeed(const Affine2& worldToFrame, SpriteCatalog& catalog,
                               float& pixelsPerFileUnit, bool& upright) const;
  // The same for a known map from sprite-local world units to the frame.
  const SpriteInfo* rasterNeed(const Affine2& toFrame, const SpriteInfo* info,
                               float& pixelsPerFileUnit, bool& upright) const;

  Color fadeColor() const override { return color; }
  void setFadeColor(Color c) override { color = c; }
  const Sprite& shownSprite() const override { return sprite; }
  void showSprite(const Sprite& s) override { sprite = s; }

 private:
  void drawUnderlay(DrawContext& context);
  bool boundsOf(const SpriteInfo* info, Vec2& min, Vec2& max) const;
  // The world step from one copy to the next along the sprite's x axis and the range of copies
  // (0 is the sprite itself) that meets the view from `viewMin` to `viewMax`.
  bool tileRange(Vec2 viewMin, Vec2 viewMax, Vec2& step, int& first, int& last) const;
  // Sprite-local corners (world units, pivot at the origin), flips applied.
  bool localQuad(const SpriteInfo& info, Vec2& min, Vec2& max) const;
  // The sprite's entry in `catalog` (null: none), remembered while the name stays: drawing
  // asks for it several times a frame.
  const SpriteInfo* find(SpriteCatalog& catalog) const;
  const SpriteInfo* find() const;  // in the current engine's catalog
  mutable const SpriteCatalog* foundIn_ = nullptr;
  mutable std::string foundName_;
  mutable const SpriteInfo* found_ = nullptr;
  // What cullBounds found in the pass `culledPass_`: no need to look again to draw in it.
  mutable const SpriteInfo* culledInfo_ = nullptr;
  mutable uint64_t culledPass_ = 0;
  SpriteCache::Memo raster_;  // the size drawn last
  // The world bounds, kept while the placement, the sprite and the flips are those they were
  // worked out for.
  struct Bounds {
    Affine2 placement;
    const SpriteInfo* info = nullptr;  // null: none kept
    bool flipX = false, flipY = false;
    Vec2 min, max;
  };
  mutable Bounds bounds_;
  // The last draw as recorded, kept while everything it follows from holds.
  struct DrawMemo;
  std::unique_ptr<DrawMemo> drawn_;
};

}  // namespace vt
