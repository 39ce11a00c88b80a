// The art manifest and sprite sizes; the rasterised sprite cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"

namespace vt {
namespace {

// Checks two layers of sprite loading against the fixture art: a catalog that turns a name into
// size, pivot and units, from the manifest or from the SVG itself, and a cache that turns that
// information plus a scale into a bitmap. The cache tests look up a sprite in the catalog first
// and then count rasterisations, entries and bytes to tell reuse from new work. Failures are read
// from the log or from the catalog's manifest error, so a capturing log sink stands in for the
// usual one while those tests run.
const std::filesystem::path kArt = std::filesystem::path(VT_TEST_FIXTURE_DIR) / "render" / "art";

// Swaps the log sink for its own lifetime and puts the previous one back in the destructor.
// Declare it before the catalog it listens to, so that it is in place when the catalog is built
// and outlives it.
struct LogCapture {
  LogCapture() {
    // The sink holds this object's address, so a LogCapture must not be copied or moved while it
    // is installed.
    previous = setLogSink([this](LogLevel, std::string_view module, std::string_view message) {
      lines.push_back(std::string(module) + ": " + std::string(message));
    });
  }
  ~LogCapture() { setLogSink(previous); }
  // Looks for a piece of text anywhere in a stored line, which has the form "module: message".
  bool contains(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  LogSink previous;
};

TEST(SpriteCatalog, ReadsManifestEntries) {
  SpriteCatalog catalog(kArt);
  EXPECT_TRUE(catalog.manifestError().empty());
  const SpriteInfo* bottom = catalog.find("test/pivot_bottom");
  ASSERT_TRUE(bottom);
  EXPECT_EQ(bottom->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(bottom->size, (Vec2{100, 200}));
  // 100 by 200 file units at 100 per world unit give 1 by 2.
  EXPECT_EQ(bottom->worldSize(), (Vec2{1, 2}));
  const SpriteInfo* big = catalog.find("test/big_square");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->worldSize(), (Vec2{2, 2}));
  const SpriteInfo* panel = catalog.find("test/panel");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->hasBorder());
  EXPECT_EQ(panel->border[1], 20);
}

// Without a manifest entry the size comes from the picture, while the pivot falls back to the
// centre and the scale to 100 units per world unit.
TEST(SpriteCatalog, FallsBackToTheFileOfAnUnlistedName) {
  SpriteCatalog catalog(kArt);
  const SpriteInfo* info = catalog.find("test/cyan_unlisted");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(info->unitsPerWorldUnit, 100);
  EXPECT_EQ(info->size, (Vec2{100, 100}));
}

TEST(SpriteCatalog, SizeComesFromWidthHeightOrViewBox) {
  Vec2 size;
  EXPECT_TRUE(readSvgSize(kArt / "test/viewbox_only.svg", size));
  EXPECT_EQ(size, (Vec2{40, 80}));  // stroke-width is not mistaken for width
  EXPECT_FALSE(readSvgSize(kArt / "test/broken.svg", size));
  EXPECT_FALSE(readSvgSize(kArt / "test/no_such_file.svg", size));
}

TEST(SpriteCatalog, UnreadableSpritesAreReportedOnceAndGiveNothing) {
  LogCapture log;
  SpriteCatalog catalog(kArt);
  EXPECT_EQ(catalog.find("test/broken"), nullptr);
  // The second lookup of the same bad name must still return null but add no second report, which
  // the count below relies on.
  EXPECT_EQ(catalog.find("test/broken"), nullptr);
  EXPECT_EQ(catalog.find("test/does_not_exist"), nullptr);
  EXPECT_EQ(catalog.find(""), nullptr);
  int reports = 0;
  // Each comparison adds 0 or 1, so this counts the lines that mention the sprite.
  for (const auto& l : log.lines) reports += l.find("test/broken") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(log.contains("test/does_not_exist"));
}

TEST(SpriteCatalog, ABrokenManifestNamesItsFileAndEntry) {
  auto dir = std::filesystem::temp_directory_path() / "vt_render_manifest_test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each text is broken in another way: a wrong type for the file, a pivot with one number, a list
  // in place of an object, and JSON that stops early. The second column is the piece of the error
  // that leads to the mistake.
  const Case cases[] = {
      {"{\"sprites\": {\"a\": {\"file\": 3}}}", "sprite 'a'"},
      {"{\"sprites\": {\"b\": {\"file\": \"b.svg\", \"pivot\": [1]}}}", "pivot"},
      {"{\"sprites\": [1, 2]}", "expected {\"sprites\""},
      {"{\"sprites\": {", "manifest.json"},
  };
  for (const Case& c : cases) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the catalog reads it. Opening it also empties the file left by the previous case.
    std::ofstream(dir / "manifest.json") << c.text;
    LogCapture log;
    SpriteCatalog catalog(dir);
    EXPECT_NE(catalog.manifestError().find("manifest.json"), std::string::npos) << c.text;
    EXPECT_NE(catalog.manifestError().find(c.expected), std::string::npos)
        << catalog.manifestError();
  }
  std::filesystem::remove_all(dir);
}

// Upright draws get the drawn width to the pixel; turned ones share steps of 2^(1/8).
TEST(SpriteCache, RasterisesOncePerDrawnWidth) {
  SpriteCatalog catalog(kArt);
  const SpriteInfo& info = *catalog.find("test/red_square");  // 100 units wide
  SpriteCache cache;
  struct Case {
    float pixelsPerUnit;
    bool exact;
    int width;
    size_t made;  // rasterisations so far
  };
  // One cache serves all rows, so the order matters and the last column is a running total. For
  // example 0.502 asks for 50.2 pixels and shares the 50-pixel bitmap, 0.51 needs a new one of 51,
  // and the turned draw at 0.52 reuses the 50 made for an upright one.
  const Case cases[] = {
      {0.5f, true, 50, 1},   {0.502f, true, 50, 1},                         // the same whole pixel
      {0.51f, true, 51, 2},  {0.8f, true, 80, 3},   {0.52f, false, 50, 3},  // the step of 0.5
      {0.55f, false, 55, 4},  // the next step, 0.5 * 2^(1/8)
      {0.5f, true, 50, 4},    // still kept
  };
  for (const Case& k : cases) {
    SpriteRaster r = cache.get(info, k.pixelsPerUnit, k.exact);
    ASSERT_TRUE(r.bitmap) << k.pixelsPerUnit;
    EXPECT_EQ(r.bitmap->width, k.width) << k.pixelsPerUnit;
    // The scale returned belongs to the bitmap, not to the request: asking for 0.502 gives 0.5.
    EXPECT_NEAR(r.scale, float(k.width) / 100, 1e-4f) << k.pixelsPerUnit;
    EXPECT_EQ(cache.rasterisations(), k.made) << k.pixelsPerUnit;
    EXPECT_EQ(r.bitmap->at(r.bitmap->width / 2, r.bitmap->height / 2), 0xFFFF0000u);
  }
}

TEST(SpriteCache, StaysWithinItsMemoryLimitAcrossFrames) {
  SpriteCatalog catalog(kArt);
  const SpriteInfo& info = *catalog.find("test/red_square");
  // The limit is exactly one 200 by 200 bitmap at four bytes a pixel, 160,000 bytes.
  SpriteCache cache(200 * 200 * 4);
  // The first three sizes take 10,000, 40,000 and 90,000 bytes and fit together. The 200-pixel one
  // needs the whole limit, so the older ones go and the final 0.5 has to be made again.
  for (float s : {0.5f, 1.0f, 1.5f, 2.0f, 0.5f}) {
    cache.beginFrame();
    SpriteRaster r = cache.get(info, s);
    ASSERT_TRUE(r.bitmap);
    // The bitmap just handed out may stand above the limit, because the caller is about to use it.
    EXPECT_LE(cache.bytes(), size_t(200 * 200 * 4) + r.bitmap->bytes());
  }
  EXPECT_LE(cache.entryCount(), 2u);
  EXPECT_EQ(cache.rasterisations(), 5u);  // the first size was evicted and made again
}

TEST(SpriteCache, BitmapsOfTheCurrentFrameOutliveTheLimit) {
  SpriteCatalog catalog(kArt);
  const SpriteInfo& info = *catalog.find("test/red_square");
  // Room for 40,000 bytes, while the two bitmaps below need 10,000 and 90,000. Both pointers must
  // still stay valid until the next beginFrame().
  SpriteCache cache(100 * 100 * 4);
  cache.beginFrame();
  const Bitmap* first = cache.get(info, 0.5f).bitmap;
  const Bitmap* second = cache.get(info, 1.5f).bitmap;  // over the limit, same frame
  ASSERT_TRUE(first && second);
  EXPECT_EQ(cache.entryCount(), 2u);
  EXPECT_EQ(first->at(10, 10), 0xFFFF0000u);  // still alive for the recorded drawing
  cache.beginFrame();
  // Asking again marks the 150-pixel bitmap as used in this frame, so making the 200-pixel one can
  // push out just the 50-pixel one.
  cache.get(info, 1.5f);
  cache.get(info, 2.0f);
  EXPECT_EQ(cache.entryCount(), 2u);  // the first frame's other bitmap went
}

TEST(SpriteCache, HugeRequestsAreCapped) {
  SpriteCatalog catalog(kArt);
  // The second argument caps the bitmap's width in pixels. The request would be 100,000 pixels
  // wide; it gets 64, and the scale reports 64 / 100 so that the caller can stretch the bitmap to
  // fit.
  SpriteCache cache(size_t(64) << 20, 64);
  SpriteRaster r = cache.get(*catalog.find("test/red_square"), 1000);
  ASSERT_TRUE(r.bitmap);
  EXPECT_EQ(r.bitmap->width, 64);
  EXPECT_NEAR(r.scale, 0.64f, 1e-3);
}

}  // namespace
}  // namespace vt
