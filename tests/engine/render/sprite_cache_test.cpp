// The sprite cache: decoding a frame's missing sprites together, and letting go of sprites a
// scene no longer draws.
#include "engine/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/scene_manager.h"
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

// A drawer's remembered lookup gives what a plain lookup gives: it keeps its size drawn, misses
// on another size, and after the cache let the size go finds the one made again (never the
// freed one), nor sticks to a size lent while its own was made.
TEST_F(SpriteCacheTest, RememberedLookupsGiveWhatTheCacheHolds) {
  SpriteCache cache;
  const SpriteInfo& red = info("test/red_square");
  SpriteCache::Memo memo;
  cache.beginFrame();
  const Bitmap* first = cache.get(red, 0.5f, true, memo).bitmap;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.get(red, 0.5f, true, memo).bitmap, first);
  for (uint64_t f = 0; f <= SpriteCache::kIdleFrames; ++f) {
    cache.beginFrame();
    ASSERT_EQ(cache.get(red, 0.5f, true, memo).bitmap, first) << "frame " << f;
  }
  EXPECT_EQ(cache.rasterisations(), 1u) << "drawn through the memo, it stays";
  EXPECT_EQ(cache.get(red, 0.9f, true, memo).bitmap->width, 90) << "another size";
  EXPECT_EQ(cache.get(red, 0.9f, true, memo).bitmap->width, 90) << "remembered";
  for (uint64_t f = 0; f <= SpriteCache::kIdleFrames; ++f) cache.beginFrame();
  ASSERT_EQ(cache.entryCount(), 0u);
  const Bitmap* again = cache.get(red, 0.9f, true, memo).bitmap;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, 90);
  EXPECT_EQ(cache.get(red, 0.9f).bitmap, again);
  EXPECT_EQ(cache.rasterisations(), 3u);
  EXPECT_EQ(cache.get(red, 0.9f, true, memo).bitmap, again);

  cache.setBackgroundDecoding(true);
  EXPECT_EQ(cache.get(red, 0.6f, true, memo).bitmap->width, 90) << "lent";
  cache.finishQueued(nullptr);
  cache.beginFrame();
  const Bitmap* own = cache.get(red, 0.6f, true, memo).bitmap;
  EXPECT_EQ(own, cache.get(red, 0.6f).bitmap) << "its own, once made";
  EXPECT_NE(own->width, 90);
}

// With background decoding a new size of a sprite already made is drawn from the nearest size
// until the worker has made its own, and a sprite never made is made in the frame.
TEST_F(SpriteCacheTest, BackgroundDecodingLendsTheNearestSize) {
  SpriteCache cache;
  cache.setBackgroundDecoding(true);
  cache.beginFrame();
  const SpriteInfo& red = info("test/red_square");
  EXPECT_EQ(cache.get(red, 0.5f).bitmap->width, 50) << "nothing to lend: made at once";
  EXPECT_EQ(cache.get(red, 0.9f).bitmap->width, 50) << "lent";
  EXPECT_EQ(cache.get(red, 0.2f).bitmap->width, 50) << "lent, the worker being busy or not";
  cache.finishQueued(nullptr);
  EXPECT_FALSE(cache.busy());
  cache.beginFrame();
  EXPECT_EQ(cache.get(red, 0.9f).bitmap->width, 90);
  EXPECT_EQ(cache.get(red, 0.85f).bitmap->width, 90) << "the nearest of two";
  EXPECT_EQ(cache.get(red, 0.7f).bitmap->width, 50) << "of two as near, the smaller";
  EXPECT_EQ(cache.get(red, 0.55f).bitmap->width, 50);
  cache.finishQueued(nullptr);
  cache.beginFrame();
  EXPECT_EQ(cache.get(red, 0.85f).bitmap->width, 85);
}

// A sprite is rasterised with its longer side at the whole number of pixels it is drawn at,
// so both sides come within half a pixel of their drawn size and draw texel for texel.
TEST_F(SpriteCacheTest, TheLongerSideIsRasterisedToWholePixels) {
  struct Case {
    const char* sprite;
    float pixelsPerUnit;
  };
  const Case cases[] = {
      {"test/pivot_bottom", 0.333f},  // 100 × 200: by its height
      {"test/pivot_bottom", 0.777f},
      {"test/pivot_bottom", 1.234f},
      {"test/red_square", 0.333f},  // square: by its width
  };
  for (const Case& c : cases) {
    SpriteCache cache;
    cache.beginFrame();
    const SpriteInfo& sprite = info(c.sprite);
    SpriteRaster r = cache.get(sprite, c.pixelsPerUnit);
    ASSERT_NE(r.bitmap, nullptr) << c.sprite;
    Vec2 drawn = sprite.size * c.pixelsPerUnit;
    bool tall = sprite.size.y > sprite.size.x;
    EXPECT_EQ(tall ? r.bitmap->height : r.bitmap->width, std::lround(std::max(drawn.x, drawn.y)))
        << c.sprite << " at " << c.pixelsPerUnit;
    EXPECT_LE(std::fabs(float(r.bitmap->width) - drawn.x), 1.0f) << c.sprite;
    EXPECT_LE(std::fabs(float(r.bitmap->height) - drawn.y), 1.0f) << c.sprite;
    EXPECT_NEAR(r.scale * (tall ? sprite.size.y : sprite.size.x),
                float(tall ? r.bitmap->height : r.bitmap->width), 1e-3f)
        << "the scale follows the side made whole";
  }
}

// Prefetched sizes are made together and outlast the idle limit (a panel shown late in a
// scene) until the next scene's prefetch; a file that cannot be read is refused once.
TEST_F(SpriteCacheTest, PrefetchedSizesStayUntilTheNextScene) {
  SpriteCache cache;
  RasterBands threads(2);
  cache.beginPrefetch();
  cache.prefetch(info("test/red_square"), 0.5f);
  cache.prefetch(info("test/red_square"), 0.5f);
  cache.prefetch(info("test/white_square"), 1);
  cache.finishQueued(&threads);
  EXPECT_EQ(cache.rasterisations(), 2u);
  cache.collectMisses(true);
  EXPECT_NE(cache.get(info("test/red_square"), 0.5f).bitmap, nullptr);
  cache.collectMisses(false);
  for (uint64_t f = 0; f <= 2 * SpriteCache::kIdleFrames; ++f) cache.beginFrame();
  EXPECT_EQ(cache.entryCount(), 2u);
  cache.beginPrefetch();  // the next scene needs neither
  for (uint64_t f = 0; f <= SpriteCache::kIdleFrames + 1; ++f) cache.beginFrame();
  EXPECT_EQ(cache.entryCount(), 0u);
}

// A plain load's prefetched size the first frame does not show waits for the frame after it;
// drawn before then, it is made in that frame and still kept for the scene. A background load
// (which switches only once its sprites are made) makes it with the rest.
TEST_F(SpriteCacheTest, APrefetchNotShownAtFirstIsMadeWhenFirstDrawn) {
  SpriteCache cache;
  const SpriteInfo& shown = info("test/red_square");
  const SpriteInfo& hidden = info("test/white_square");
  cache.beginPrefetch();
  cache.prefetch(shown, 1);
  cache.prefetch(hidden, 1, true, false);
  cache.finishQueued(nullptr, /*hiddenAfterFirstFrame=*/true);
  EXPECT_EQ(cache.rasterisations(), 1u);
  cache.beginFrame();  // the first frame draws both
  EXPECT_NE(cache.get(shown, 1).bitmap, nullptr);
  EXPECT_NE(cache.get(hidden, 1).bitmap, nullptr);
  EXPECT_EQ(cache.rasterisations(), 2u);
  for (uint64_t f = 0; f <= 2 * SpriteCache::kIdleFrames; ++f) cache.beginFrame();
  EXPECT_FALSE(cache.busy()) << "nothing left for the worker";
  EXPECT_EQ(cache.entryCount(), 2u) << "both kept for the scene";
  EXPECT_EQ(cache.rasterisations(), 2u);

  SpriteCache background;
  background.beginPrefetch();
  background.prefetch(hidden, 1, true, false);
  background.finishQueued(nullptr);
  EXPECT_EQ(background.rasterisations(), 1u);
}

TEST_F(SpriteCacheTest, QueuedPrefetchesAreMadeOnTheWorker) {
  SpriteCache cache;
  cache.setBackgroundDecoding(true);
  cache.beginPrefetch();
  const char* names[] = {"test/red_square", "test/white_square", "test/panel"};
  for (const char* n : names) cache.prefetch(info(n), 1);
  cache.queuePrefetched();
  for (int wait = 0; cache.busy() && wait < 2000; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(cache.busy());
  cache.beginFrame();  // takes them in
  EXPECT_EQ(cache.rasterisations(), 3u);
  cache.collectMisses(true);
  for (const char* n : names) EXPECT_NE(cache.get(info(n), 1).bitmap, nullptr) << n;
  EXPECT_EQ(cache.pendingCount(), 0u);
}

// Over the memory limit the oldest sizes go, but never those of the scene being prepared: it
// waits for them while the old scene draws (and makes sizes of its own), and must find them
// all when it switches in.
TEST_F(SpriteCacheTest, OverTheMemoryLimitThePreparedScenesSizesStay) {
  SpriteCache cache(1);  // every size is over the limit: only those in use or prepared stay
  const SpriteInfo& red = info("test/red_square");
  cache.beginPrefetch();
  cache.prefetch(info("test/white_square"), 1);
  cache.prefetch(info("test/panel"), 1);
  cache.finishQueued(nullptr);
  for (int f = 0; f < 5; ++f) {
    cache.beginFrame();
    cache.get(red, 0.5f + 0.1f * float(f));  // the old scene, a new size each frame
  }
  EXPECT_EQ(cache.entryCount(), 3u) << "older sizes of the old scene let go";
  size_t made = cache.rasterisations();
  cache.beginFrame();
  cache.collectMisses(true);
  EXPECT_NE(cache.get(info("test/white_square"), 1).bitmap, nullptr);
  EXPECT_NE(cache.get(info("test/panel"), 1).bitmap, nullptr);
  EXPECT_EQ(cache.pendingCount(), 0u);
  EXPECT_EQ(cache.rasterisations(), made);
}

// A large picture of one colour is kept as the few pixels that map onto the same rectangle;
// small pictures, pictures with detail and sliced ones keep every pixel.
TEST_F(SpriteCacheTest, LargePicturesOfOneColourAreKeptSmall) {
  struct Case {
    const char* sprite;
    float pixelsPerUnit;
    int keptWidth, keptHeight;
  };
  const Case cases[] = {
      {"test/red_square", 3, 1, 1},                 // 300 × 300 of one colour
      {"test/red_square", 1, 100, 100},             // too small to matter
      {"test/left_green_right_blue", 3, 600, 300},  // two colours
      {"test/flat_sliced", 3, 300, 300},            // its borders are counted in pixels
  };
  for (const Case& c : cases) {
    SpriteCache cache;
    cache.beginFrame();
    const SpriteInfo& sprite = info(c.sprite);
    SpriteRaster r = cache.get(sprite, c.pixelsPerUnit);
    ASSERT_NE(r.bitmap, nullptr) << c.sprite;
    EXPECT_EQ(r.bitmap->width, c.keptWidth) << c.sprite << " at " << c.pixelsPerUnit;
    EXPECT_EQ(r.bitmap->height, c.keptHeight) << c.sprite << " at " << c.pixelsPerUnit;
    EXPECT_EQ(cache.bytes(), r.bitmap->bytes());
    // Whatever was kept covers the picture's own extent.
    EXPECT_FLOAT_EQ(float(r.bitmap->width) / r.scale, sprite.size.x) << c.sprite;
    EXPECT_FLOAT_EQ(float(r.bitmap->height) / r.scale, sprite.size.y) << c.sprite;
    EXPECT_EQ(cache.get(sprite, c.pixelsPerUnit).bitmap, r.bitmap) << "found again, not remade";
  }
}

// Sizes an animation leaves behind are kept up to the spare limit, the oldest going first;
// what the last two frames drew and what the scene prefetched stay whatever the limit.
TEST_F(SpriteCacheTest, SpareSizesAreKeptUpToTheirLimit) {
  SpriteCache cache;
  const SpriteInfo& red = info("test/red_square");
  const SpriteInfo& hidden = info("test/white_square");
  const SpriteInfo& shown = info("test/left_green_right_blue");
  cache.beginPrefetch();
  cache.prefetch(hidden, 1);  // a panel shown later in the scene
  cache.finishQueued(nullptr);
  cache.setSpareLimit(3 * 60 * 60 * 4);         // about three of the animation's last sizes
  for (int width = 80; width >= 60; --width) {  // a shrinking ball: a new size every frame
    cache.beginFrame();
    ASSERT_NE(cache.get(shown, 0.5f).bitmap, nullptr);
    ASSERT_NE(cache.get(red, float(width) / 100).bitmap, nullptr);
  }
  // Sizes 60 and 61 were drawn in the last two frames; 62 and 63 are within the limit.
  EXPECT_EQ(cache.entryCount(), 6u);
  size_t made = cache.rasterisations();
  cache.beginFrame();
  EXPECT_NE(cache.get(hidden, 1).bitmap, nullptr);
  for (int width = 60; width <= 63; ++width)
    EXPECT_NE(cache.get(red, float(width) / 100).bitmap, nullptr);
  EXPECT_EQ(cache.rasterisations(), made) << "the prefetched and the newest sizes were kept";
  cache.get(red, 0.64f);
  EXPECT_EQ(cache.rasterisations(), ++made) << "an older spare size went";

  // Room for a blinking sprite only: the animation's older sizes go first, though newer.
  cache.setSpareLimit(140 * 70 * 4);
  made = cache.rasterisations();
  for (int frame = 0; frame < 12; ++frame) {
    cache.beginFrame();
    if (frame % 4 == 0) cache.get(shown, 0.7f);   // shown one frame in four
    cache.get(red, 0.3f + 0.01f * float(frame));  // still a new size every frame
  }
  EXPECT_EQ(cache.rasterisations(), made + 12 + 1) << "the blinking sprite was made once";
  cache.setSpareLimit(0);
  cache.beginFrame();
  cache.get(red, 0.2f);
  EXPECT_NE(cache.get(hidden, 1).bitmap, nullptr);
  EXPECT_EQ(cache.rasterisations(), made + 14) << "the prefetched size outlives a zero limit";
}

struct FirstFrameTest : RenderFixture {};

// A sprite of one colour drawn larger than the frame is kept small and still meets exactly
// the pixels its whole-size picture would: its lower left corner at the frame's centre.
TEST_F(FirstFrameTest, AFlatSpriteKeptSmallCoversItsWholeRectangle) {
  GameObject& o = engine.world().createObject("Dim");
  o.transform().setPosition({7, 7, 0});  // 14 units (280 pixels) wide, corner at (0, 0)
  o.transform().setLocalScale({14, 14, 1});
  o.addComponent<SpriteRenderer>().sprite = "test/red_square";
  frame();
  EXPECT_LT(render->sprites().bytes(), size_t(1024)) << "not 280 × 280 pixels";
  Renderer& out = render->renderer();
  EXPECT_GT(out.pixelAtScreen({101, 101}).r, 0.9f);
  EXPECT_GT(out.pixelAtScreen({199, 199}).r, 0.9f);
  EXPECT_LT(out.pixelAtScreen({98, 150}).r, 0.1f);
  EXPECT_LT(out.pixelAtScreen({150, 98}).r, 0.1f);
}

// The run's first scene makes its shown sprites when it is built, before its first frame, and
// a hidden one after that frame, on the worker, kept for the scene like the others. A later
// plain load makes its hidden ones with the load.
TEST_F(FirstFrameTest, ASceneLoadMakesItsShownSpritesFirstAndItsHiddenOnesAfter) {
  auto sprite = [](const char* name, const char* file, float x, bool active) {
    return nlohmann::json{{"name", name},
                          {"active", active},
                          {"transform", {{"position", {x, 0, 0}}}},
                          {"components", {{{"type", "SpriteRenderer"}, {"sprite", file}}}}};
  };
  auto scene = [&](const char* hiddenFile) {
    nlohmann::json sceneCamera = {{"name", "Main Camera"},
                                  {"tag", "MainCamera"},
                                  {"transform", {{"position", {0, 0, -10}}}},
                                  {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}};
    nlohmann::json holder = {{"name", "Holder"},
                             {"children", {sprite("Hidden", hiddenFile, 3, false)}}};
    return nlohmann::json{
        {"objects", {sceneCamera, sprite("Shown", "test/red_square", -3, true), holder}}};
  };
  engine.scenes().registerScene("Two Sprites", [&] { return scene("test/white_square"); });
  engine.scenes().registerScene("Another Panel", [&] { return scene("test/panel"); });
  ASSERT_TRUE(engine.scenes().loadScene("Two Sprites"));
  SpriteCache& sprites = render->sprites();
  EXPECT_EQ(sprites.rasterisations(), 1u);
  frame();
  EXPECT_EQ(sprites.rasterisations(), 1u) << "the first frame found its sprite made";
  Renderer& frameOut = render->renderer();
  EXPECT_GT(frameOut.pixelAtScreen({40, 100}).r, 0.9f);  // world (-3, 0)
  frame();                                               // the worker starts on the hidden one
  for (int wait = 0; sprites.busy() && wait < 2000; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  frame();  // takes it in
  EXPECT_EQ(sprites.rasterisations(), 2u);
  GameObject* holderObject = engine.world().find("Holder");
  ASSERT_NE(holderObject, nullptr);
  GameObject& hidden = holderObject->transform().children().front()->gameObject();
  for (uint64_t f = 0; f <= SpriteCache::kIdleFrames + 1; ++f) frame();
  hidden.setActive(true);
  frame();
  EXPECT_EQ(sprites.rasterisations(), 2u) << "made once, kept for the scene past the idle limit";
  EXPECT_GT(frameOut.pixelAtScreen({160, 100}).g, 0.9f);
  ASSERT_TRUE(engine.scenes().loadScene("Another Panel"));
  EXPECT_EQ(sprites.rasterisations(), 3u) << "a later load makes its hidden panel with it";
}

// A plain load lets go of the previous scene's sprites before it makes its own, so the two
// scenes' pictures are never held together; a sprite both scenes show is kept, not made again.
TEST_F(FirstFrameTest, APlainLoadLetsGoOfThePreviousScenesSprites) {
  auto scene = [](std::vector<const char*> files) {
    nlohmann::json objects = {{{"name", "Main Camera"},
                               {"tag", "MainCamera"},
                               {"transform", {{"position", {0, 0, -10}}}},
                               {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}}};
    float x = -3;
    for (const char* file : files)
      objects.push_back({{"name", file},
                         {"transform", {{"position", {x += 3, 0, 0}}}},
                         {"components", {{{"type", "SpriteRenderer"}, {"sprite", file}}}}});
    return nlohmann::json{{"objects", objects}};
  };
  engine.scenes().registerScene("Red And White", [&] {
    return scene({"test/red_square", "test/white_square"});
  });
  engine.scenes().registerScene("Red And Panel", [&] {
    return scene({"test/red_square", "test/panel"});
  });
  ASSERT_TRUE(engine.scenes().loadScene("Red And White"));
  frame();
  SpriteCache& sprites = render->sprites();
  ASSERT_EQ(sprites.entryCount(), 2u);
  size_t before = sprites.rasterisations();
  ASSERT_TRUE(engine.scenes().loadScene("Red And Panel"));
  EXPECT_EQ(sprites.entryCount(), 2u) << "the white square went, the panel came";
  EXPECT_EQ(sprites.rasterisations(), before + 1) << "the red square was kept";
  frame();
  EXPECT_EQ(sprites.rasterisations(), before + 1);
  EXPECT_GT(render->renderer().pixelAtScreen({100, 100}).r, 0.9f);  // world (0, 0)
}

// A background load switches while the old scene is still drawn: at the switch its sprites
// and texts go at once, not a few seconds later, and the new scene's prefetched ones stay.
TEST_F(FirstFrameTest, ABackgroundLoadLetsGoOfTheOldScenesPicturesAtItsSwitch) {
  auto scene = [](const char* file) {
    nlohmann::json sceneCamera = {{"name", "Main Camera"},
                                  {"tag", "MainCamera"},
                                  {"transform", {{"position", {0, 0, -10}}}},
                                  {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}};
    nlohmann::json sprite = {{"name", file},
                             {"components", {{{"type", "SpriteRenderer"}, {"sprite", file}}}}};
    return nlohmann::json{{"objects", {sceneCamera, sprite}}};
  };
  engine.scenes().registerScene("White", [&] { return scene("test/white_square"); });
  engine.scenes().registerScene("Panel", [&] { return scene("test/panel"); });
  ASSERT_TRUE(engine.scenes().loadScene("White"));
  frame();
  SpriteCache& sprites = render->sprites();
  ASSERT_EQ(sprites.entryCount(), 1u);
  AsyncLoadPtr load = engine.scenes().loadSceneAsync("Panel");
  for (int f = 0; f < 100 && engine.scenes().activeSceneName() != "Panel"; ++f) {
    ASSERT_NE(render->text().render("Loading", TextStyle{}), nullptr);
    frame();
  }
  ASSERT_EQ(engine.scenes().activeSceneName(), "Panel");
  EXPECT_EQ(sprites.entryCount(), 1u) << "only the panel";
  EXPECT_EQ(render->text().bytes(), 0u);
  size_t made = sprites.rasterisations();
  frame();
  EXPECT_EQ(sprites.rasterisations(), made) << "the panel was made before the switch";
  EXPECT_GT(render->renderer().pixelAtScreen({100, 100}).r, 0.9f);  // its white middle
}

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
