/*
 * Draws a UI picture as bitmap parts or textured triangles. drawUi picks the sprite, asks
 * rasterScale how finely it must be rasterised, gets a bitmap from the cache, and then draws a
 * nine-slice, a partial fill, a plain box or one stretched part. Shapes are worked out in local
 * units with y up, and uiToFrame maps them to frame pixels with y down. prefetch repeats the
 * sizing steps without drawing.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/bitmap.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"
#include "engine/ui/ui_draw_context.h"

namespace vt {

namespace {

struct Picture {
  const Bitmap* bitmap = nullptr;
  float scale = 1;  // bitmap pixels per sprite unit
  const SpriteInfo* info = nullptr;
};

// A polygon in local units, textured by the picture stretched over `r` (or plain colour).
void fillPolygon(UiDrawContext& ctx, const Affine2& toFrame, const UiRect& r, const Picture& pic,
                 const std::vector<Vec2>& poly, Color color) {
  if (poly.size() < 3) return;
  std::vector<RasterVertex> verts;
  Vec2 size = r.size();
  for (Vec2 p : poly) {
    Vec2 uv;
    // Texture coordinates are bitmap pixels with row 0 at the top, hence r.max.y - p.y.
    if (pic.bitmap && size.x > 0 && size.y > 0)
      uv = {(p.x - r.min.x) / size.x * float(pic.bitmap->width),
            (r.max.y - p.y) / size.y * float(pic.bitmap->height)};
    verts.push_back({toFrame.apply(p), uv, color});
  }
  std::vector<int> idx;
  // A fan from the first point. A radial pie past half a turn is not convex, but it still works
  // because its first point is the centre.
  for (size_t i = 1; i + 1 < poly.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
  ctx.draw.triangles(pic.bitmap, verts, idx);
}

// Bitmap sub-rectangle src drawn over the local box [x0,x1] × [y0,y1] (y0 the top).
void drawPart(UiDrawContext& ctx, const Affine2& toFrame, const Bitmap& b, PixelRect src, float x0,
              float x1, float yTop, float yBottom, Color color) {
  if (src.empty() || x1 <= x0 || yTop <= yBottom) return;
  float sx = (x1 - x0) / float(src.x1 - src.x0), sy = (yTop - yBottom) / float(src.y1 - src.y0);
  // Puts src's top-left corner at (x0, yTop); sy is negated because bitmap rows run down.
  Affine2 texelToLocal{sx, 0, 0, -sy, x0 - float(src.x0) * sx, yTop + float(src.y0) * sy};
  ctx.draw.bitmap(b, src, toFrame * texelToLocal, color);
}

void drawSliced(UiDrawContext& ctx, const Affine2& toFrame, const UiRect& r, const Picture& pic,
                Color color) {
  const Bitmap& b = *pic.bitmap;
  const auto& border = pic.info->border;  // left, top, right, bottom in sprite units
  Vec2 size = r.size();
  // Borders shrink together when the rectangle is smaller than they are.
  float fitX = std::min(1.0f, size.x / std::max(1e-4f, border[0] + border[2]));
  // Borders of 20 and 20 in a height of 30 give 0.75, so each is drawn 15 high.
  float fitY = std::min(1.0f, size.y / std::max(1e-4f, border[1] + border[3]));
  float l = border[0] * fitX, rgt = border[2] * fitX, t = border[1] * fitY, bot = border[3] * fitY;
  auto px = [&](float units) { return int(std::lround(units * pic.scale)); };
  // The source cuts use the full borders, so a shrunk border shows all of its art, squeezed.
  int sx[4] = {0, px(border[0]), b.width - px(border[2]), b.width};
  int sy[4] = {0, px(border[1]), b.height - px(border[3]), b.height};
  float dx[4] = {r.min.x, r.min.x + l, r.max.x - rgt, r.max.x};
  float dy[4] = {r.max.y, r.max.y - t, r.min.y + bot, r.min.y};
  // Inner seams on whole frame pixels: the drawing may shift a part drawn near its own size by
  // a fraction of a pixel, and two parts shifted apart would leave a pixel column between them.
  if (toFrame.b == 0 && toFrame.c == 0 && toFrame.a != 0 && toFrame.d != 0) {
    // Rounds in frame pixels and converts back: 10.1 at scale 2 and offset 0.5 is 20.7, rounds to
    // 21 and returns as 10.25.
    auto snap = [](float v, float scale, float offset) {
      return (std::round(v * scale + offset) - offset) / scale;
    };
    for (int i : {1, 2}) {
      dx[i] = std::clamp(snap(dx[i], toFrame.a, toFrame.tx), r.min.x, r.max.x);
      dy[i] = std::clamp(snap(dy[i], toFrame.d, toFrame.ty), r.min.y, r.max.y);
    }
    // Rounding can make the seams cross. Joining them leaves an empty middle, which drawPart
    // skips; dy runs downwards, so its test is reversed.
    if (dx[2] < dx[1]) dx[2] = dx[1];
    if (dy[2] > dy[1]) dy[2] = dy[1];
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      drawPart(ctx, toFrame, b, {sx[i], sy[j], sx[i + 1], sy[j + 1]}, dx[i], dx[i + 1], dy[j],
               dy[j + 1], color);
}

// The ray from the centre stops at whichever side it meets first. With half size 100 x 50 at 45
// degrees, t is min(141.4, 70.7), so the point is (50, 50) from the centre.
Vec2 onRectEdge(const UiRect& r, float radians) {
  Vec2 c = r.center(), h = r.size() * 0.5f;
  float cs = std::cos(radians), sn = std::sin(radians);
  float t = std::min(std::fabs(cs) > 1e-6f ? h.x / std::fabs(cs) : 1e30f,
                     std::fabs(sn) > 1e-6f ? h.y / std::fabs(sn) : 1e30f);
  return c + Vec2{cs, sn} * t;
}

// Builds the centre, the edge point at the start, each corner inside the sweep, and the edge point
// at the end. Angles are kept as positive offsets from the start, so one ascending sort suits both
// directions. A clockwise quarter of a square from the top has offsets 0, 45 and 90 degrees: top
// middle, top right corner, right middle.
std::vector<Vec2> radialPolygon(const UiRect& r, float amount, int origin, bool clockwise) {
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(origin, 0, 3)] * kDeg2Rad;
  float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  Vec2 h = r.size() * 0.5f;
  std::vector<float> angles{0};
  float corner[4] = {std::atan2(h.y, h.x), std::atan2(h.y, -h.x), std::atan2(-h.y, -h.x),
                     std::atan2(-h.y, h.x)};
  for (float c : corner) {
    // Offset of the corner from the start, along the sweep's direction, in [0, 2π).
    float d = (c - start) * (clockwise ? -1.0f : 1.0f);
    d = std::fmod(d, 2 * kPi);
    if (d < 0) d += 2 * kPi;
    if (d > 0 && d < std::fabs(sweep)) angles.push_back(d);
  }
  angles.push_back(std::fabs(sweep));
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> poly{r.center()};
  for (float a : angles) poly.push_back(onRectEdge(r, start + a * (clockwise ? -1.0f : 1.0f)));
  return poly;
}

}  // namespace

// Shrinks r in place when the aspect is kept, and drawUi then draws in that smaller rectangle.
// Callers must first rule out empty sprites and rectangles, because both sizes are divided by.
float Image::rasterScale(const SpriteInfo& info, UiRect& r, float pixelsPerUnit) const {
  if (preserveAspect && type != ImageType::Sliced) {
    float aspect = info.size.x / info.size.y;
    Vec2 s = r.size(), c0 = r.center();
    Vec2 fit = s.x / s.y > aspect ? Vec2{s.y * aspect, s.y} : Vec2{s.x, s.x / aspect};
    r = {c0 - fit * 0.5f, c0 + fit * 0.5f};
  }
  if (type == ImageType::Sliced) return pixelsPerUnit;
  // The more stretched axis decides, so neither lacks pixels: a 100 x 100 sprite over 300 x 100 at
  // 2 pixels per unit needs 6.
  return pixelsPerUnit * std::max(r.size().x / info.size.x, r.size().y / info.size.y);
}

void Image::prefetch(SpriteCatalog& catalog, SpriteCache& sprites, int screenHeight,
                     bool shownFirst) const {
  // The sprite choice and sizing must stay in step with drawUi, or the cache is asked ahead for a
  // size that is not the one drawn.
  const Sprite& shown = stateSprite.valid() ? stateSprite : sprite;
  const SpriteInfo* info = shown.valid() ? catalog.find(shown.name) : nullptr;
  if (!info || info->size.x <= 0 || info->size.y <= 0) return;
  UiRect r = rect();
  if (r.size().x <= 0 || r.size().y <= 0) return;
  Affine2 toFrame = uiToFrame(transform(), screenHeight);
  float pixelsPerUnit =
      std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  sprites.prefetch(*info, rasterScale(*info, r, pixelsPerUnit), true, shownFirst);
}

void Image::drawUi(UiDrawContext& ctx) {
  Color c = drawColor(ctx);
  if (c.a <= 0) return;
  UiRect r = rect();
  if (r.size().x <= 0 || r.size().y <= 0) return;
  Affine2 toFrame = uiToFrame(transform(), ctx.screenHeight);
  // Lengths are used because a and d alone are 0 for an element turned by 90 degrees.
  float pixelsPerUnit =
      std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));

  Picture pic;
  const Sprite& shown = stateSprite.valid() ? stateSprite : sprite;
  if (shown.valid()) pic.info = ctx.catalog.find(shown.name);
  if (pic.info && pic.info->size.x > 0 && pic.info->size.y > 0) {
    float needed = rasterScale(*pic.info, r, pixelsPerUnit);
    SpriteRaster raster = ctx.sprites.get(*pic.info, needed);
    pic.bitmap = raster.bitmap;
    pic.scale = raster.scale;
    // Going on with a null bitmap would paint a plain coloured box.
    if (!pic.bitmap) return;
  } else if (shown.valid()) {
    return;  // a named sprite that cannot be read is not drawn as a blank box
  }

  // A sliced image without borders falls through and is stretched whole.
  if (type == ImageType::Sliced && pic.bitmap && pic.info->hasBorder()) {
    drawSliced(ctx, toFrame, r, pic, c);
    return;
  }
  if (type == ImageType::Filled) {
    float amount = mathf::clamp01(fillAmount);
    if (amount <= 0) return;
    std::vector<Vec2> poly;
    if (fillMethod == FillMethod::Radial360) {
      poly = radialPolygon(r, amount, fillOrigin, fillClockwise);
    } else {
      UiRect part = r;
      bool horizontal = fillMethod == FillMethod::Horizontal;
      float len = (horizontal ? r.size().x : r.size().y) * amount;
      if (horizontal)
        fillOrigin == 1 ? void(part.min.x = r.max.x - len) : void(part.max.x = r.min.x + len);
      else
        fillOrigin == 1 ? void(part.min.y = r.max.y - len) : void(part.max.y = r.min.y + len);
      poly = {part.min, {part.max.x, part.min.y}, part.max, {part.min.x, part.max.y}};
    }
    // Texture coordinates come from the whole r, so a bar filled to 0.3 reveals 30% of the picture
    // instead of squeezing it all in.
    fillPolygon(ctx, toFrame, r, pic, poly, c);
    return;
  }
  if (!pic.bitmap) {
    fillPolygon(ctx, toFrame, r, pic, {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}}, c);
    return;
  }
  PixelRect src{0, 0, pic.bitmap->width, pic.bitmap->height};
  if (envelope && type == ImageType::Simple) {
    // The share of the picture that the rectangle shows along its tighter side.
    float pictureAspect = float(src.x1) / float(src.y1), rectAspect = r.size().x / r.size().y;
    if (rectAspect > pictureAspect) {
      // A 400 x 300 picture in a 2:1 rectangle keeps 300 * 1.333 / 2 = 200 rows, from 50 to 250.
      int keep = std::max(1, int(std::lround(float(src.y1) * pictureAspect / rectAspect)));
      src.y0 = (src.y1 - keep) / 2;
      src.y1 = src.y0 + keep;
    } else {
      int keep = std::max(1, int(std::lround(float(src.x1) * rectAspect / pictureAspect)));
      src.x0 = (src.x1 - keep) / 2;
      src.x1 = src.x0 + keep;
    }
  }
  drawPart(ctx, toFrame, *pic.bitmap, src, r.min.x, r.max.x, r.max.y, r.min.y, c);
}

}  // namespace vt
