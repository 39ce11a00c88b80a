#pragma once
// Draws one sprite of the art set at its transform: pivot from the manifest, 100 file units
// per world unit unless the manifest says otherwise, tinted by `color`, mirrored by
// flipX/flipY or by a negative scale.

#include "engine/core/fade_target.h"
#include "engine/render/affine.h"
#include "engine/render/renderer2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_target.h"

namespace vt {

class SpriteCatalog;
struct SpriteInfo;

class SpriteRenderer : public Renderer2D, public FadeTarget, public SpriteTarget {
 public:
  Sprite sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  void draw(DrawContext& context) override;
  bool worldBounds(Vec2& min, Vec2& max) const override;
  // The sprite's size in world units before the transform's scale; zero without a sprite.
  Vec2 spriteSize() const;
  // The sprite drawn under `worldToFrame` and the pixels per file unit it is drawn at; null
  // when nothing would be drawn (no such sprite, smaller than a pixel). `upright`: drawn
  // unturned, so at its exact size.
  const SpriteInfo* rasterNeed(const Affine2& worldToFrame, SpriteCatalog& catalog,
                               float& pixelsPerFileUnit, bool& upright) const;

  Color fadeColor() const override { return color; }
  void setFadeColor(Color c) override { color = c; }
  const Sprite& shownSprite() const override { return sprite; }
  void showSprite(const Sprite& s) override { sprite = s; }

 private:
  // Sprite-local corners (world units, pivot at the origin), flips applied.
  bool localQuad(Vec2& min, Vec2& max) const;
};

}  // namespace vt
