// The sprite cache: decoding a frame's missing sprites together, and letting go of sprites a
// scene no longer draws.
#include "engine/render/sprite_cache.h"

#include <gtest/gtest.h>

#include "engine/render/raster_bands.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

struct SpriteCacheTest : ::testing::Test {
  SpriteCatalog catalog{std::filesystem::path(kFixtureAssets) / "art"};
  const SpriteInfo& info(const char* name) { return *catalog.find(name); }
};

TEST_F(SpriteCacheTest, MissesGatheredInAFrameAreDecodedTogether) {
  SpriteCache cache;
  RasterBands threads(3);
  const char* names[] = {"test/red_square", "test/white_square", "test/panel"};
  cache.beginFrame();
  cache.collectMisses(true);
  for (const char* n : names) EXPECT_EQ(cache.get(info(n), 1).bitmap, nullptr) << n;
  EXPECT_EQ(cache.get(info(names[0]), 1).bitmap, nullptr) << "asked twice";
  EXPECT_EQ(cache.pendingCount(), 3u);
  EXPECT_EQ(cache.rasterisations(), 0u);
  cache.makePending(&threads);
  cache.collectMisses(false);
  EXPECT_EQ(cache.pendingCount(), 0u);
  EXPECT_EQ(cache.rasterisations(), 3u);
  for (const char* n : names) EXPECT_NE(cache.get(info(n), 1).bitmap, nullptr) << n;
  EXPECT_EQ(cache.rasterisations(), 3u) << "nothing decoded twice";
}

TEST_F(SpriteCacheTest, SpritesUndrawnForAWhileAreLetGo) {
  SpriteCache cache;
  cache.beginFrame();
  cache.get(info("test/red_square"), 1);
  cache.get(info("test/white_square"), 1);
  ASSERT_EQ(cache.entryCount(), 2u);
  size_t bytes = cache.bytes();
  for (uint64_t f = 0; f <= SpriteCache::kIdleFrames; ++f) {
    cache.beginFrame();
    cache.get(info("test/red_square"), 1);  // still drawn
  }
  EXPECT_EQ(cache.entryCount(), 1u);
  EXPECT_LT(cache.bytes(), bytes);
  EXPECT_NE(cache.get(info("test/red_square"), 1).bitmap, nullptr);
  EXPECT_EQ(cache.rasterisations(), 2u);
}

struct FirstFrameTest : RenderFixture {};

// The frame that meets new sprites draws them at once, as if they had been there before.
TEST_F(FirstFrameTest, DrawsSpritesItHadToDecode) {
  const char* names[] = {"test/red_square", "test/white_square", "test/left_green_right_blue"};
  for (int i = 0; i < 3; ++i) {
    GameObject& o = engine.world().createObject("S");
    o.transform().setPosition({float(i) * 3 - 3, 0, 0});
    o.addComponent<SpriteRenderer>().sprite = names[i];
  }
  frame();
  EXPECT_EQ(render->sprites().rasterisations(), 3u);
  EXPECT_EQ(render->lastFrameStats().drawn, 3);
  Color red = pixelAtWorld({-3, 0});
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.g, 0.1f);
  SDL_Surface* s = render->renderer().surface();
  std::vector<uint32_t> first(static_cast<uint32_t*>(s->pixels),
                              static_cast<uint32_t*>(s->pixels) + size_t(s->w) * size_t(s->h));
  frame();
  s = render->renderer().surface();
  EXPECT_TRUE(std::equal(first.begin(), first.end(), static_cast<uint32_t*>(s->pixels)));
}

}  // namespace
}  // namespace vt::testing
