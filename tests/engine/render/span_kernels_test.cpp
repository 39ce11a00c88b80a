// The vector loops of the rasteriser and the skipping of covered parts change no pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_math.h"
#include "engine/render/raster.h"
#include "engine/render/span_kernels.h"

namespace vt {
namespace {

// Premultiplied texels with plenty of clear, opaque and in-between ones, and opaque blocks.
Bitmap randomBitmap(std::mt19937& rng, int w, int h) {
  Bitmap b(w, h);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  for (uint32_t& p : b.pixels) {
    int k = kind(rng);
    uint32_t a = k == 0 ? 0 : k == 1 ? 255 : uint32_t(byte(rng));
    uint32_t straight =
        (a << 24) | uint32_t(byte(rng)) << 16 | uint32_t(byte(rng)) << 8 | uint32_t(byte(rng));
    p = premultiply(straight);
  }
  for (int y = h / 4; y < 3 * h / 4; ++y)
    for (int x = w / 4; x < 3 * w / 4; ++x) b.at(x, y) |= 0xFF000000u;
  for (int y = 3; y < h; y += 5)  // rows of one colour, opaque or not, as in a sky
    for (int x = 1; x < w; ++x) b.at(x, y) = b.at(0, y);
  b.findInk();
  return b;
}

struct Draw {
  Affine2 map;
  Color tint;
  PixelRect src;
  int bitmap;
};

std::vector<Draw> randomDraws(std::mt19937& rng, int count, const std::vector<Bitmap>& bitmaps) {
  std::uniform_real_distribution<float> pos(-40, 200), scale(0.3f, 3.0f), turn(0, 360), unit(0, 1);
  std::vector<Draw> out;
  for (int i = 0; i < count; ++i) {
    int which = int(unsigned(rng()) % bitmaps.size());
    const Bitmap& b = bitmaps[size_t(which)];
    float sx = scale(rng) * (unit(rng) < 0.2f ? -1.0f : 1.0f), sy = scale(rng);
    if (unit(rng) < 0.3f) sx = sy = 1;  // unit scale takes the contiguous path
    if (unit(rng) < 0.2f)  // near it: texel for texel, the last column or row maybe repeated
      sx = 1 + (unit(rng) - 0.5f) * 0.12f, sy = 1 + (unit(rng) - 0.5f) * 0.12f;
    Affine2 map = Affine2::translation({pos(rng), pos(rng)}) * Affine2::scaling({sx, sy});
    if (unit(rng) < 0.35f) map = map * Affine2::rotationDegrees(turn(rng));
    Color tint = Color::white();
    if (unit(rng) < 0.3f)
      tint = {unit(rng), unit(rng), unit(rng), unit(rng) < 0.5f ? 1 : unit(rng)};
    PixelRect src{0, 0, b.width, b.height};
    if (unit(rng) < 0.2f) src = {1, 2, b.width - 1, b.height - 3};
    out.push_back({map, tint, src, which});
  }
  return out;
}

// Drawn in strips of 32 rows; with `binRows`, the commands binned by strips of that many rows
// first (32: each strip looks only at its own, as the renderer's do). With `threads`, strips
// are drawn as that many drawing threads share them, each its every threads-th strip in turn
// (replayStrips, which finds one strip's hidden parts while the one before it draws).
std::vector<uint32_t> drawAll(const std::vector<Draw>& draws, const std::vector<Bitmap>& bitmaps,
                              bool cull, int binRows = 0, int threads = 0) {
  Bitmap frame(173, 131, 0xFF204060u);
  DrawList list;
  list.clear({0.1f, 0.2f, 0.3f, 1});
  list.fill({10, 10, 90, 40}, {1, 0.5f, 0, 0.4f});
  for (const Draw& d : draws) list.bitmap(bitmaps[size_t(d.bitmap)], d.src, d.map, d.tint);
  // Triangles of one colour (filled by the vector loops) and shaded ones.
  const RasterVertex flat[] = {{{5, 3}, {}, {0.9f, 0.2f, 0.1f, 0.6f}},
                               {{150, 40}, {}, {0.9f, 0.2f, 0.1f, 0.6f}},
                               {{30, 120}, {}, {0.9f, 0.2f, 0.1f, 0.6f}}};
  const RasterVertex shaded[] = {{{160, 10}, {}, {1, 0, 0, 0.5f}},
                                 {{90, 125}, {}, {0, 1, 0, 1}},
                                 {{20, 60}, {}, {0, 0, 1, 0.8f}}};
  const int one[] = {0, 1, 2};
  list.triangles(nullptr, flat, one);
  list.triangles(nullptr, shaded, one);
  list.fill({0, 100, 173, 131}, {0, 1, 0, 1});  // an opaque band over everything
  if (binRows) list.binStrips(binRows, frame.height);
  FrameView view = FrameView::of(frame);
  if (threads > 0) {
    for (int first = 0; first < threads; ++first) list.replayStrips(view, 32, first, threads, cull);
    return frame.pixels;
  }
  for (int y = 0; y < frame.height; y += 32) {  // in strips, as the renderer draws
    FrameView strip = view;
    strip.clip = {0, y, frame.width, std::min(frame.height, y + 32)};
    list.replay(strip, cull);
  }
  return frame.pixels;
}

// Every level against the plain loops, with and without the skipping of hidden parts.
TEST(SpanKernels, EveryLevelDrawsThePixelsOfThePlainLoops) {
  std::mt19937 rng(7);
  std::vector<Bitmap> bitmaps;
  for (auto [w, h] : {std::pair{1, 1}, {3, 7}, {9, 9}, {37, 23}, {64, 80}})
    bitmaps.push_back(randomBitmap(rng, w, h));
  std::vector<Draw> draws = randomDraws(rng, 300, bitmaps);
  SimdLevel best = bestSimdLevel();
  for (bool cull : {false, true}) {
    ASSERT_TRUE(setSimdLevel(SimdLevel::Scalar));
    std::vector<uint32_t> plain = drawAll(draws, bitmaps, cull);
    for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
      if (!setSimdLevel(level)) continue;
      std::vector<uint32_t> vector = drawAll(draws, bitmaps, cull, cull ? 32 : 0);
      size_t differing = 0;
      for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != vector[i];
      EXPECT_EQ(differing, 0u) << simdLevelName(level) << (cull ? " culling" : "");
    }
  }
  setSimdLevel(best);
}

// Spans of every length from 1 to 19 starting at every column near the frame's left edge:
// the vector loops' last step reaches back over pixels already drawn, or before the span
// within the row, and must leave those as they are.
TEST(SpanKernels, ShortSpansAtTheRowStartMatchThePlainLoops) {
  std::mt19937 rng(5);
  struct Kind {
    const char* name;
    Affine2 map;  // applied after placing the bitmap at column x
    Color tint;
  };
  const Kind kinds[] = {
      {"unit", {}, Color::white()},
      {"tinted", {}, {0.5f, 1, 0.25f, 0.75f}},
      {"mirrored", Affine2::scaling({-1, 1}), Color::white()},
      {"stretched", Affine2::scaling({1.7f, 1}), Color::white()},
      {"turned", Affine2::rotationDegrees(3), Color::white()},
  };
  SimdLevel best = bestSimdLevel();
  for (const Kind& k : kinds)
    for (int width = 1; width <= 19; ++width) {
      Bitmap source = randomBitmap(rng, width, 3);
      for (int x = 0; x < 10; ++x) {
        float left = k.map.a < 0 ? float(x + width) : float(x);  // a mirror grows leftwards
        Affine2 map = Affine2::translation({left, 1}) * k.map;
        auto drawAt = [&](SimdLevel level) {
          Bitmap frame(31, 5, 0xFF336699u);
          frame.at(0, 2) = 0xFF010203u;  // pixels before the span that must survive
          frame.at(x > 0 ? x - 1 : 0, 1) = 0xFF040506u;
          FrameView view = FrameView::of(frame);
          setSimdLevel(level);
          drawBitmap(view, source, {0, 0, width, 3}, map, k.tint);
          return frame.pixels;
        };
        std::vector<uint32_t> plain = drawAt(SimdLevel::Scalar);
        for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
          if (!setSimdLevel(level)) continue;
          ASSERT_EQ(drawAt(level), plain)
              << simdLevelName(level) << " " << k.name << " width " << width << " at " << x;
        }
      }
    }
  setSimdLevel(best);
}

// Turned bitmaps at the angles where a run's texels lie along a row, a column or a diagonal,
// mirrored, tinted and cut, large enough that a strip holds many runs of one bitmap (drawn a
// batch at a time), behind fills that split their rows into several runs.
TEST(SpanKernels, TurnedBitmapsAtEveryAngleMatchThePlainLoops) {
  std::mt19937 rng(17);
  std::vector<Bitmap> bitmaps;
  for (auto [w, h] : {std::pair{2, 3}, {30, 70}, {120, 90}})
    bitmaps.push_back(randomBitmap(rng, w, h));
  struct Case {
    const char* name;
    float degrees;
    Vec2 scale;
    Color tint;
    bool cut;
  };
  const Case cases[] = {
      {"almost upright", 0.4f, {1, 1}, Color::white(), false},
      {"slight", 7, {1.3f, 0.8f}, Color::white(), false},
      {"diagonal", 45, {1, 1}, {0.6f, 1, 0.3f, 1}, false},
      {"quarter turn", 90, {1, 1}, Color::white(), false},
      {"steep", 100, {0.45f, 2.2f}, Color::white(), true},
      {"upside down", 180, {1, 1}, {1, 1, 1, 0.5f}, false},
      {"mirrored", 210, {-1.1f, 1.1f}, Color::white(), true},
      {"three quarters", 270, {0.7f, 0.7f}, Color::white(), false},
      {"almost round", 359.6f, {2.5f, 2.5f}, {0.2f, 0.4f, 0.9f, 0.8f}, false},
  };
  SimdLevel best = bestSimdLevel();
  for (const Case& c : cases) {
    std::vector<Draw> draws;
    for (int i = 0; i < int(bitmaps.size()); ++i) {
      const Bitmap& b = bitmaps[size_t(i)];
      Affine2 map = Affine2::translation({40.0f + 45.0f * float(i), 30.0f + 20.0f * float(i)}) *
                    Affine2::rotationDegrees(c.degrees) * Affine2::scaling(c.scale) *
                    Affine2::translation({-0.5f * float(b.width), -0.5f * float(b.height)});
      PixelRect src{0, 0, b.width, b.height};
      if (c.cut && b.width > 4) src = {2, 1, b.width - 3, b.height - 2};
      draws.push_back({map, c.tint, src, i});
    }
    for (bool cull : {false, true}) {
      ASSERT_TRUE(setSimdLevel(SimdLevel::Scalar));
      std::vector<uint32_t> plain = drawAll(draws, bitmaps, cull);
      for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
        if (!setSimdLevel(level)) continue;
        EXPECT_EQ(drawAll(draws, bitmaps, cull, cull ? 32 : 0), plain)
            << simdLevelName(level) << " " << c.name << (cull ? " culling" : "");
      }
    }
    // A strip's runs of a bitmap drawn together give the pixels of drawing it row by row.
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Avx2}) {
      if (!setSimdLevel(level)) continue;
      Bitmap together(173, 131, 0xFF204060u), alone = together;
      DrawList list;
      for (const Draw& d : draws) list.bitmap(bitmaps[size_t(d.bitmap)], d.src, d.map, d.tint);
      list.binStrips(32, together.height);
      FrameView view = FrameView::of(together);
      for (int y = 0; y < together.height; y += 32) {
        FrameView strip = view;
        strip.clip = {0, y, together.width, std::min(together.height, y + 32)};
        list.replay(strip, true);  // the visible runs of each bitmap, drawn in one go
      }
      FrameView each = FrameView::of(alone);
      for (const Draw& d : draws) drawBitmap(each, bitmaps[size_t(d.bitmap)], d.src, d.map, d.tint);
      EXPECT_EQ(together.pixels, alone.pixels) << simdLevelName(level) << " " << c.name;
    }
  }
  setSimdLevel(best);
}

TEST(SpanKernels, SkippingCoveredPartsKeepsEveryPixel) {
  std::mt19937 rng(11);
  std::vector<Bitmap> bitmaps;
  for (auto [w, h] : {std::pair{16, 16}, {40, 30}, {90, 12}}) {
    bitmaps.push_back(randomBitmap(rng, w, h));
    bitmaps.push_back(Bitmap(w, h, 0xFF808080u));  // fully opaque: a strong occluder
    bitmaps.back().findInk();
  }
  std::vector<Draw> draws = randomDraws(rng, 200, bitmaps);
  const std::vector<uint32_t> everything = drawAll(draws, bitmaps, false);
  EXPECT_EQ(drawAll(draws, bitmaps, true), everything);
  for (int binRows : {32, 16, 64})  // bins of other sizes than the strips drawn still hold
    EXPECT_EQ(drawAll(draws, bitmaps, true, binRows), everything) << "binned by " << binRows;
  for (int threads : {1, 2, 3})
    for (int binRows : {32, 0})  // unbinned: each strip looks at every command
      EXPECT_EQ(drawAll(draws, bitmaps, true, binRows, threads), everything)
          << threads << " threads, binned by " << binRows;
  EXPECT_EQ(drawAll(draws, bitmaps, false, 32, 2), everything) << "strips drawn whole";
}

// A bitmap at its own size drawn over a whole frame at once: its rows' spans go to the unit
// loops in batches, the last one partly filled, and rows of one colour are filled. Every pixel
// takes the texel under its centre, worked out here one by one.
TEST(SpanKernels, UnitScaleSpansInBatchesDrawTheTexelUnderEachPixel) {
  std::mt19937 rng(17);
  const Bitmap tall = randomBitmap(rng, 45, 150);
  struct Case {
    const char* name;
    Vec2 at;
    Color tint;
  };
  const Case cases[] = {
      {"inside the frame", {3.3f, 2.6f}, Color::white()},
      {"tinted, past the left and bottom edges", {-7.6f, 14.2f}, {0.4f, 1, 0.7f, 0.8f}},
  };
  const PixelRect hidden{30, 40, 50, 60};  // an opaque fill over part of it
  SimdLevel best = bestSimdLevel();
  for (const Case& c : cases) {
    Bitmap expected(90, 160, packPremultiplied({0.2f, 0.4f, 0.6f, 1}));
    const TintFactors tint = TintFactors::from(c.tint);
    for (int y = 0; y < expected.height; ++y)
      for (int x = 0; x < expected.width; ++x) {
        const float u = float(x) + 0.5f - c.at.x, v = float(y) + 0.5f - c.at.y;
        if (u < 0 || v < 0 || u >= float(tall.width) || v >= float(tall.height)) continue;
        uint32_t p = tall.at(int(u), int(v));
        if (!tint.identity() && p) p = tintPixel(p, tint);
        expected.at(x, y) = blendOver(expected.at(x, y), p);
      }
    for (int y = hidden.y0; y < hidden.y1; ++y)
      for (int x = hidden.x0; x < hidden.x1; ++x) expected.at(x, y) = 0xFFFFFFFFu;
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2}) {
      if (!setSimdLevel(level)) continue;
      for (bool cull : {false, true}) {
        Bitmap frame(90, 160, 0xFF102030u);
        DrawList list;
        list.fill({0, 0, 90, 160}, {0.2f, 0.4f, 0.6f, 1});
        list.bitmap(tall, {0, 0, tall.width, tall.height}, Affine2::translation(c.at), c.tint);
        list.fill(hidden, {1, 1, 1, 1});
        list.replay(FrameView::of(frame), cull);
        EXPECT_EQ(frame.pixels, expected.pixels)
            << c.name << " " << simdLevelName(level) << (cull ? " culling" : "");
      }
    }
  }
  setSimdLevel(best);
}

// Rows of one colour are filled instead of read: the pixels are those of reading each texel
// (a bitmap without its measured ink reads every one).
TEST(SpanKernels, RowsOfOneColourDrawTheirTexels) {
  std::mt19937 rng(13);
  std::vector<Bitmap> measured, unmeasured;
  for (auto [w, h] : {std::pair{12, 20}, {40, 30}, {70, 9}}) {
    measured.push_back(randomBitmap(rng, w, h));
    unmeasured.push_back(measured.back());
    unmeasured.back().ink.clear();
    unmeasured.back().opaqueCore = {};
  }
  ASSERT_TRUE(std::any_of(measured[0].ink.begin(), measured[0].ink.end(),
                          [](const Bitmap::RowInk& r) { return r.uniform; }));
  std::vector<Draw> draws = randomDraws(rng, 200, measured);
  EXPECT_EQ(drawAll(draws, measured, false), drawAll(draws, unmeasured, false));
}

TEST(SpanKernels, OpaqueCoreLiesInsideTheOpaquePixels) {
  struct Case {
    const char* name;
    PixelRect block;  // opaque pixels; the rest half transparent
    bool expectCore;
  };
  const Case cases[] = {
      {"block in the middle", {5, 4, 25, 14}, true},
      {"whole bitmap", {0, 0, 30, 20}, true},
      {"nothing opaque", {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Bitmap b(30, 20, 0x80404040u);
    for (int y = c.block.y0; y < c.block.y1; ++y)
      for (int x = c.block.x0; x < c.block.x1; ++x) b.at(x, y) = 0xFF112233u;
    b.findInk();
    EXPECT_EQ(!b.opaqueCore.empty(), c.expectCore) << c.name;
    if (!c.expectCore) continue;
    EXPECT_EQ(b.opaqueCore.intersect(c.block).x0, b.opaqueCore.x0) << c.name;
    for (int y = b.opaqueCore.y0; y < b.opaqueCore.y1; ++y)
      for (int x = b.opaqueCore.x0; x < b.opaqueCore.x1; ++x)
        ASSERT_EQ(b.at(x, y) >> 24, 255u) << c.name << " at " << x << "," << y;
    int area = (b.opaqueCore.x1 - b.opaqueCore.x0) * (b.opaqueCore.y1 - b.opaqueCore.y0);
    int blockArea = (c.block.x1 - c.block.x0) * (c.block.y1 - c.block.y0);
    EXPECT_EQ(area, blockArea) << c.name;
  }
}

}  // namespace
}  // namespace vt
