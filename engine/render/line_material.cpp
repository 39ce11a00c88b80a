/*
 * Tries the sources in a fixed order, so a built-in pattern wins over a sprite of the same name,
 * and an unknown name gives null like a solid line.
 */
#include "engine/render/line_material.h"

#include <algorithm>

#include "engine/render/builtin_textures.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"

namespace vt {

const Bitmap* lineTile(DrawContext& ctx, const std::string& material, float widthPixels) {
  if (material.empty() || material == "Solid") return nullptr;
  if (const Bitmap* builtin = lineMaterialTile(material)) return builtin;
  const SpriteInfo* info = ctx.catalog.find(material);
  if (!info || info->size.y <= 0) return nullptr;
  // A 12-pixel line and a size.y of 0.5 ask for scale 24.
  return ctx.sprites.get(*info, std::max(1.0f, widthPixels) / info->size.y, false).bitmap;
}

}  // namespace vt
