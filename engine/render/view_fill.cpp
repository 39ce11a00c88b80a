/*
 * Fills the band between the object's height and the view's lower or upper edge with one colour,
 * then lays copies of a sprite over it. draw() clips the band to the view in world units, rounds
 * it to frame pixels and passes the same limits to drawPattern(), which works out the rows and
 * columns that touch them.
 */
#include "engine/render/view_fill.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"

namespace vt {

void ViewFill::draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  float edge = transform().position().y;
  float from = side == ViewFillSide::Below ? ctx.viewMin.y : std::max(edge, ctx.viewMin.y);
  float to = side == ViewFillSide::Below ? std::min(edge, ctx.viewMax.y) : ctx.viewMax.y;
  if (to <= from) return;
  // Frame y grows downwards: `to` is the top row.
  Vec2 topLeft = ctx.worldToFrame.apply({ctx.viewMin.x, to});
  Vec2 bottomRight = ctx.worldToFrame.apply({ctx.viewMax.x, from});
  // Rounding outwards includes partly covered pixels, so no thin line stays open at the view's
  // edges.
  PixelRect rect{int(std::floor(topLeft.x)), int(std::floor(topLeft.y)),
                 int(std::ceil(bottomRight.x)), int(std::ceil(bottomRight.y))};
  if (rect.empty()) return;
  ctx.draw.fill(rect, color);
  if (sprite.valid()) drawPattern(ctx, from, to);
}

void ViewFill::drawPattern(DrawContext& ctx, float from, float to) {
  // A pattern that tiny would be thousands of copies for nothing.
  constexpr int kMostCopies = 4096;
  const SpriteInfo* info = ctx.catalog.find(sprite.name);
  if (!info) return;
  Vec2 size = info->worldSize();
  if (size.x * ctx.pixelsPerUnit < 4 || size.y * ctx.pixelsPerUnit < 4) return;
  SpriteRaster raster = ctx.sprites.get(*info, ctx.pixelsPerUnit / info->unitsPerWorldUnit);
  if (!raster.bitmap) return;
  Vec2 origin = transform().position().xy();
  // Columns count from the object, so the pattern stays fixed in the world as the camera moves.
  // With origin 0, copies 2 wide and a view from -3 to 5, columns -2 to 2 are drawn.
  int firstColumn = int(std::floor((ctx.viewMin.x - origin.x) / size.x));
  int lastColumn = int(std::floor((ctx.viewMax.x - origin.x) / size.x));
  // Rows count away from the edge: row 0 lies just below it (or just above it).
  int firstRow = 0, lastRow = 0;
  if (side == ViewFillSide::Below) {
    firstRow = int(std::floor((origin.y - to) / size.y));
    lastRow = int(std::floor((origin.y - from) / size.y));
  } else {
    firstRow = int(std::floor((from - origin.y) / size.y));
    lastRow = int(std::floor((to - origin.y) / size.y));
  }
  // Past the limit only the solid colour, already drawn, remains.
  if (long(lastColumn - firstColumn + 1) * long(lastRow - firstRow + 1) > kMostCopies) return;
  const Bitmap& b = *raster.bitmap;
  float k = raster.scale * info->unitsPerWorldUnit;  // bitmap pixels per world unit
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      float left = origin.x + float(column) * size.x;
      // Above the edge, row 0 spans from the origin up to one height, so its top is at `row + 1`.
      float top = side == ViewFillSide::Below ? origin.y - float(row) * size.y
                                              : origin.y + float(row + 1) * size.y;
      // The minus turns bitmap rows, which run down, into world y, which runs up.
      Affine2 texelToWorld{1 / k, 0, 0, -1 / k, left, top};
      ctx.draw.bitmap(b, {0, 0, b.width, b.height}, ctx.worldToFrame * texelToWorld,
                      Color{1, 1, 1, color.a});
    }
}

}  // namespace vt
