// The software rasteriser: bitmaps under affine maps, tints, blending and triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"
#include "engine/render/raster.h"

namespace vt {
namespace {

constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kWhiteColor{1, 1, 1, 1};

struct Canvas {
  Bitmap target{16, 16, 0xFF000000u};
  FrameView view = FrameView::of(target);
  uint32_t at(int x, int y) const { return target.at(x, y); }
  int count(uint32_t p) const {
    return int(std::count(target.pixels.begin(), target.pixels.end(), p));
  }
};

Bitmap solid(int w, int h, uint32_t p) {
  return Bitmap(w, h, p);
}

TEST(Raster, TranslatedBitmapCoversExactlyItsPixels) {
  Canvas c;
  Bitmap src = solid(4, 3, kOpaqueRed);
  drawBitmap(c.view, src, {0, 0, 4, 3}, Affine2::translation({5, 2}));
  EXPECT_EQ(c.count(kOpaqueRed), 12);
  EXPECT_EQ(c.at(5, 2), kOpaqueRed);
  EXPECT_EQ(c.at(8, 4), kOpaqueRed);
  EXPECT_NE(c.at(9, 4), kOpaqueRed);
  EXPECT_NE(c.at(5, 5), kOpaqueRed);
}

TEST(Raster, ScalingAndRotationKeepTheArea) {
  struct Case {
    const char* name;
    Affine2 map;
    int pixels;
  };
  const Case cases[] = {
      {"double size", Affine2::translation({2, 2}) * Affine2::scaling({2, 2}), 4 * 4 * 4},
      {"quarter turn",
       Affine2::translation({8, 8}) * Affine2::rotationDegrees(90) * Affine2::translation({-2, -2}),
       16},
      {"mirrored", Affine2::translation({10, 1}) * Affine2::scaling({-1, 1}), 16},
  };
  for (const Case& k : cases) {
    Canvas c;
    Bitmap src = solid(4, 4, kOpaqueRed);
    drawBitmap(c.view, src, {0, 0, 4, 4}, k.map);
    EXPECT_EQ(c.count(kOpaqueRed), k.pixels) << k.name;
  }
}

// An upright bitmap whose pixel rectangle is as many pixels as it has texels is drawn at its
// own size (every texel once, in order); otherwise it is scaled.
TEST(Raster, NearlyUnitScaleDrawsTexelForTexel) {
  Bitmap src(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      src.at(x, y) = 0xFF000000u | uint32_t(x * 20 + 1) << 16 | uint32_t(y * 20 + 1);
  auto drawAt = [&](Vec2 scale) {
    auto target = std::make_unique<Bitmap>(32, 32, 0xFF000000u);
    FrameView view = FrameView::of(*target);
    drawBitmap(
        view, src, {0, 0, 10, 10},
        Affine2::translation({16, 16}) * Affine2::scaling(scale) * Affine2::translation({-5, -5}));
    return target;
  };
  auto unit = drawAt({1, 1});
  struct Case {
    Vec2 scale;
    bool asUnit;
  };
  const Case cases[] = {
      {{1.04f, 1.04f}, true},  {{0.96f, 1.0f}, true}, {{1.0f, 0.97f}, true},
      {{-1.03f, 1.0f}, false},  // mirrored: compared below with its own unit draw
      {{1.2f, 1.0f}, false},   {{1.0f, 0.8f}, false},
  };
  for (const Case& k : cases) {
    auto drawn = drawAt(k.scale);
    if (k.scale.x < 0) {
      EXPECT_EQ(drawn->pixels, drawAt({-1, 1})->pixels) << "mirrored";
      continue;
    }
    EXPECT_EQ(drawn->pixels == unit->pixels, k.asUnit) << k.scale.x << " x " << k.scale.y;
  }
}

// Near its own size on both axes, a bitmap whose pixel rectangle is a texel wider or taller
// than itself repeats its last column or row there, and one a texel narrower leaves it out:
// texel for texel either way, in the rectangle its edges give.
TEST(Raster, NearlyUnitScaleRepeatsOrDropsTheLastTexel) {
  Bitmap src(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      src.at(x, y) = 0xFF000000u | uint32_t(x * 20 + 1) << 16 | uint32_t(y * 20 + 1);
  struct Case {
    Vec2 scale, at;
    int columns, rows;  // the pixel rectangle's size
  };
  const Case cases[] = {
      {{1.06f, 1.0f}, {3.2f, 4.0f}, 11, 10},  // 10.6 wide from 3.2: centres 4 ... 14
      {{0.94f, 1.0f}, {3.8f, 4.0f}, 9, 10},   // 9.4 wide from 3.8: centres 4 ... 12
      {{1.0f, 1.07f}, {4.0f, 2.1f}, 10, 11},
      {{0.95f, 0.93f}, {5.7f, 6.8f}, 9, 9},
  };
  for (const Case& k : cases) {
    Bitmap target(32, 32, 0xFF000000u);
    FrameView view = FrameView::of(target);
    drawBitmap(view, src, {0, 0, 10, 10}, Affine2::translation(k.at) * Affine2::scaling(k.scale));
    const int x0 = int(std::ceil(k.at.x - 0.5f)), y0 = int(std::ceil(k.at.y - 0.5f));
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        int i = x - x0, j = y - y0;
        bool inside = i >= 0 && i < k.columns && j >= 0 && j < k.rows;
        uint32_t want = inside ? src.at(std::min(i, 9), std::min(j, 9)) : 0xFF000000u;
        if (target.at(x, y) != want && wrong++ < 3)
          ADD_FAILURE() << k.scale.x << " x " << k.scale.y << ": pixel (" << x << ", " << y
                        << ") is " << std::hex << target.at(x, y) << ", not " << want;
      }
    EXPECT_EQ(wrong, 0) << k.scale.x << " x " << k.scale.y;
  }
}

// Tiles laid edge to edge (a 2x2 grid of translucent 10x10 tiles, mirrored or not) blend
// every pixel of the grid's rectangle exactly once: no background column or row shows between
// them and none is blended twice, at scales near and far from their own size (no edge lies on a
// pixel centre, where rounding could pick either side).
TEST(Raster, AbuttingTilesMeetWithoutGapOrOverlap) {
  constexpr int kTile = 10;
  constexpr uint32_t kBackground = 0xFF000000u;
  const Bitmap tile(kTile, kTile, 0x80800000u);  // half-covering red, premultiplied
  const uint32_t once = blendOver(kBackground, tile.at(0, 0));
  struct Case {
    Vec2 scale, offset;
    bool mirrored;
  };
  const Case cases[] = {
      {{1.03f, 1.03f}, {3.3f, 2.7f}, false},   {{0.97f, 1.02f}, {3.72f, 3.2f}, false},
      {{1.045f, 0.96f}, {2.15f, 4.4f}, false}, {{0.955f, 1.0f}, {4.6f, 3.05f}, false},
      {{1.0f, 1.0f}, {3.4f, 2.6f}, false},     {{1.03f, 0.98f}, {3.3f, 2.85f}, true},
      {{1.37f, 0.71f}, {1.2f, 5.35f}, false},  {{0.62f, 1.55f}, {6.0f, 0.8f}, true},
  };
  for (const Case& k : cases) {
    Bitmap target(40, 40, kBackground);
    FrameView view = FrameView::of(target);
    const Vec2 step{kTile * k.scale.x, kTile * k.scale.y};
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        Affine2 place = Affine2::translation({k.offset.x + i * step.x, k.offset.y + j * step.y}) *
                        Affine2::scaling(k.scale);
        if (k.mirrored)  // flipped about the tile's own middle: the same world rectangle
          place = place * Affine2::translation({kTile, 0}) * Affine2::scaling({-1, 1});
        drawBitmap(view, tile, {0, 0, kTile, kTile}, place);
      }
    // The pixels whose centres lie in the grid's rectangle.
    auto first = [](float edge) { return int(std::ceil(edge - 0.5f)); };
    const int x0 = first(k.offset.x), x1 = first(k.offset.x + 2 * step.x);
    const int y0 = first(k.offset.y), y1 = first(k.offset.y + 2 * step.y);
    int wrong = 0;
    for (int y = 0; y < target.height; ++y)
      for (int x = 0; x < target.width; ++x) {
        bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        uint32_t got = target.at(x, y);
        if (got != (inside ? once : kBackground) && wrong++ < 4)
          ADD_FAILURE() << "scale " << k.scale.x << " x " << k.scale.y
                        << (k.mirrored ? " mirrored" : "") << ": pixel (" << x << ", " << y
                        << ") is " << std::hex << got;
      }
    EXPECT_EQ(wrong, 0) << "scale " << k.scale.x << " x " << k.scale.y;
  }
}

TEST(Raster, NearestSamplingPicksTheRightTexel) {
  Canvas c;
  Bitmap src(2, 1);
  src.at(0, 0) = 0xFF00FF00u;
  src.at(1, 0) = 0xFF0000FFu;
  // Mirrored: the right texel lands on the left.
  drawBitmap(c.view, src, {0, 0, 2, 1}, Affine2::translation({4, 0}) * Affine2::scaling({-2, 1}));
  EXPECT_EQ(c.at(0, 0), 0xFF0000FFu);
  EXPECT_EQ(c.at(1, 0), 0xFF0000FFu);
  EXPECT_EQ(c.at(2, 0), 0xFF00FF00u);
  EXPECT_EQ(c.at(3, 0), 0xFF00FF00u);
}

TEST(Raster, TintAndTransparencyBlendOverTheFrame) {
  Canvas c;
  Bitmap white = solid(1, 1, 0xFFFFFFFFu);
  drawBitmap(c.view, white, {0, 0, 1, 1}, Affine2::translation({0, 0}), {1, 0, 0, 1});
  drawBitmap(c.view, white, {0, 0, 1, 1}, Affine2::translation({1, 0}), {1, 1, 1, 0.5f});
  Bitmap halfGreen = solid(1, 1, premultiply(0x8000FF00u));
  drawBitmap(c.view, halfGreen, {0, 0, 1, 1}, Affine2::translation({2, 0}));
  EXPECT_EQ(c.at(0, 0), 0xFFFF0000u);
  uint32_t grey = c.at(1, 0);
  EXPECT_NEAR(int((grey >> 16) & 255), 128, 2);
  EXPECT_EQ(grey >> 24, 255u);
  uint32_t green = c.at(2, 0);
  EXPECT_NEAR(int((green >> 8) & 255), 128, 2);
  EXPECT_EQ((green >> 16) & 255, 0u);
}

TEST(Raster, DrawingPastTheFrameEdgesIsClipped) {
  Canvas c;
  Bitmap src = solid(8, 8, kOpaqueRed);
  drawBitmap(c.view, src, {0, 0, 8, 8}, Affine2::translation({-4, 12}));
  EXPECT_EQ(c.count(kOpaqueRed), 4 * 4);
  drawBitmap(c.view, src, {0, 0, 8, 8}, Affine2::translation({100, 100}));
  drawBitmap(c.view, src, {0, 0, 8, 8}, Affine2::scaling({0, 0}));  // degenerate: nothing
  EXPECT_EQ(c.count(kOpaqueRed), 4 * 4);
}

TEST(Raster, SourceRectangleSelectsPartOfTheBitmap) {
  Canvas c;
  Bitmap src(4, 1);
  for (int x = 0; x < 4; ++x) src.at(x, 0) = x < 2 ? 0xFF00FF00u : kOpaqueRed;
  drawBitmap(c.view, src, {2, 0, 4, 1}, Affine2::translation({0, 0}));
  EXPECT_EQ(c.count(kOpaqueRed), 2);
  EXPECT_EQ(c.count(0xFF00FF00u), 0);
}

TEST(Raster, TrianglesFillTheirAreaWithInterpolatedColour) {
  Canvas c;
  RasterVertex v[4] = {{{0, 0}, {}, {1, 0, 0, 1}},
                       {{16, 0}, {}, {1, 0, 0, 1}},
                       {{16, 16}, {}, {0, 0, 1, 1}},
                       {{0, 16}, {}, {0, 0, 1, 1}}};
  int quad[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(c.view, nullptr, v, quad);
  EXPECT_EQ(c.count(0xFF000000u), 0);  // shared edges leave no gap
  uint32_t top = c.at(8, 0), bottom = c.at(8, 15);
  EXPECT_GT((top >> 16) & 255, 220u);
  EXPECT_GT(bottom & 255, 220u);
  uint32_t mid = c.at(8, 8);
  EXPECT_NEAR(int((mid >> 16) & 255), 128, 12);
}

TEST(Raster, TexturedTrianglesSampleTheirUvs) {
  Canvas c;
  Bitmap tex(2, 2);
  tex.at(0, 0) = kOpaqueRed;
  tex.at(1, 0) = 0xFF00FF00u;
  tex.at(0, 1) = 0xFF0000FFu;
  tex.at(1, 1) = 0xFFFFFFFFu;
  RasterVertex v[4] = {{{0, 0}, {0, 0}, kWhiteColor},
                       {{16, 0}, {2, 0}, kWhiteColor},
                       {{16, 16}, {2, 2}, kWhiteColor},
                       {{0, 16}, {0, 2}, kWhiteColor}};
  int quad[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(c.view, &tex, v, quad);
  EXPECT_EQ(c.at(2, 2), kOpaqueRed);
  EXPECT_EQ(c.at(13, 2), 0xFF00FF00u);
  EXPECT_EQ(c.at(2, 13), 0xFF0000FFu);
  EXPECT_EQ(c.at(13, 13), 0xFFFFFFFFu);
}

TEST(Raster, BadTriangleIndicesAreSkipped) {
  Canvas c;
  RasterVertex v[3] = {{{0, 0}, {}, kRedColor}, {{8, 0}, {}, kRedColor}, {{0, 8}, {}, kRedColor}};
  int bad[3] = {0, 1, 7};
  drawTriangles(c.view, nullptr, v, bad);
  EXPECT_EQ(c.count(0xFF000000u), 256);
}

TEST(Raster, PremultiplyRoundTrips) {
  for (uint32_t p : {0xFFFF8000u, 0x80FF8000u, 0x00000000u, 0x40FFFFFFu}) {
    uint32_t back = unpremultiply(premultiply(p));
    EXPECT_EQ(back >> 24, p >> 24);
    if ((p >> 24) >= 0x40) {
      EXPECT_NEAR(int((back >> 16) & 255), int((p >> 16) & 255), 4);
    }
  }
}

}  // namespace
}  // namespace vt
