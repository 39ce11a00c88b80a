// Rasterised sprites kept on disk: what is read back, what is refused, what is let go.
#include "engine/render/sprite_disk_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

namespace fs = std::filesystem;

// Exercises a folder of rasterised bitmaps stored under 16-character keys, first directly through
// store, load and keyFor, then through a sprite cache that uses the folder. The tests reach behind
// the cache to damage, shorten or age its .px files and check what a later load or store makes of
// them. The fixture names its folder after the process id and removes it before and after each
// test, so no test sees files of another and parallel processes stay apart.
struct SpriteDiskCacheTest : ::testing::Test {
  SpriteDiskCacheTest() {
    dir = fs::temp_directory_path() / ("vt-sprite-disk-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  ~SpriteDiskCacheTest() override { fs::remove_all(dir); }
  fs::path dir;
};

// Fills a bitmap with opaque pixels that depend on the seed, so two seeds give pictures that can
// be told apart: with 31 the first pixels carry 0, 31 and 62 below the alpha byte. The alpha bits
// are set last, so a large product can't make a pixel transparent.
Bitmap pattern(int w, int h, uint32_t seed) {
  Bitmap b(w, h);
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = 0xFF000000u | uint32_t(i * seed);
  return b;
}

TEST_F(SpriteDiskCacheTest, KeepsBitmapsAndRefusesDamagedOnes) {
  SpriteDiskCache cache(dir);
  Bitmap b = pattern(7, 5, 977);
  cache.store("0123456789abcdef", b);
  std::optional<Bitmap> back = cache.load("0123456789abcdef");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 7);
  EXPECT_EQ(back->pixels, b.pixels);
  EXPECT_FALSE(cache.load("fedcba9876543210"));
  // The empty key is what keyFor returns for a missing file, so it must find nothing.
  EXPECT_FALSE(cache.load(""));
  {
    // Opening for both reading and writing keeps the existing contents. One byte is then
    // overwritten near the end and the length stays the same, so a check of the size alone would
    // not notice. The block closes the stream before the next load.
    std::fstream damage(dir / "0123456789abcdef.px",
                        std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(-3, std::ios::end);
    damage.put('\x42');
  }
  EXPECT_FALSE(cache.load("0123456789abcdef")) << "a damaged pixel";
  cache.store("0123456789abcdef", b);
  fs::resize_file(dir / "0123456789abcdef.px", fs::file_size(dir / "0123456789abcdef.px") - 4);
  EXPECT_FALSE(cache.load("0123456789abcdef")) << "a truncated file";
}

// The folder made when the game was built is read after the data folder, under the same
// checks, and never written: new sprites go to the data folder, or nowhere without one.
TEST_F(SpriteDiskCacheTest, TheShippedFolderIsReadCheckedAndNeverWritten) {
  fs::path shipped = dir / "shipped", data = dir / "data";
  // The two seeds show which folder a loaded bitmap came from.
  Bitmap made = pattern(6, 4, 31), mine = pattern(6, 4, 57);
  // The shipped folder is filled by caches that have it as their own data folder, the one role in
  // which it is written.
  SpriteDiskCache(shipped).store("00000000000000aa", made);
  SpriteDiskCache(shipped).store("00000000000000bb", made);
  SpriteDiskCache cache(data, SpriteDiskCache::kByteLimit, shipped);
  std::optional<Bitmap> back = cache.load("00000000000000aa");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, made.pixels);
  // This key is already in the shipped folder, so afterwards both folders hold it with different
  // pixels.
  cache.store("00000000000000bb", mine);
  ASSERT_TRUE(cache.load("00000000000000bb"));
  EXPECT_EQ(cache.load("00000000000000bb")->pixels, mine.pixels) << "the data folder first";
  EXPECT_EQ(SpriteDiskCache(shipped).load("00000000000000bb")->pixels, made.pixels)
      << "the shipped folder is not written";
  // This key was loaded from the shipped folder earlier. That it can no longer be loaded also
  // shows that reading it left no copy in the data folder.
  fs::resize_file(shipped / "00000000000000aa.px",
                  fs::file_size(shipped / "00000000000000aa.px") - 4);
  EXPECT_FALSE(cache.load("00000000000000aa")) << "a damaged shipped file is refused";

  // An empty data path means there is nowhere to write: store does nothing and load looks in the
  // shipped folder alone.
  SpriteDiskCache readOnly({}, SpriteDiskCache::kByteLimit, shipped);
  readOnly.store("00000000000000cc", mine);
  EXPECT_FALSE(readOnly.load("00000000000000cc"));
  EXPECT_FALSE(fs::exists(shipped / "00000000000000cc.px"));
}

TEST_F(SpriteDiskCacheTest, KeysFollowTheFileAndTheSize) {
  fs::create_directories(dir);
  fs::path svg = dir / "art.svg";
  std::ofstream(svg) << "<svg width='4' height='4'/>";
  // The numbers are the width and the height, with 0 for the side that is not fixed.
  std::string key = SpriteDiskCache::keyFor(svg, 40, 0);
  EXPECT_EQ(key.size(), 16u);
  EXPECT_EQ(SpriteDiskCache::keyFor(svg, 40, 0), key);
  EXPECT_NE(SpriteDiskCache::keyFor(svg, 41, 0), key);
  EXPECT_NE(SpriteDiskCache::keyFor(svg, 0, 40), key) << "40 high is another raster";
  // The contents stay the same and the time alone moves, so the key must depend on the time of the
  // last write.
  fs::last_write_time(svg, fs::last_write_time(svg) + std::chrono::seconds(5));
  EXPECT_NE(SpriteDiskCache::keyFor(svg, 40, 0), key) << "an edited file is rasterised again";
  EXPECT_EQ(SpriteDiskCache::keyFor(dir / "missing.svg", 40, 0), "");
}

TEST_F(SpriteDiskCacheTest, TheOldestGoWhenTheFolderOutgrowsItsLimit) {
  Bitmap b = pattern(64, 64, 3);  // 16 KB each
  {
    SpriteDiskCache fill(dir);
    for (int i = 0; i < 8; ++i) {
      char key[17];
      // Sixteen hex digits and the terminating zero fill the 17 bytes exactly.
      std::snprintf(key, sizeof key, "%016x", i);
      fill.store(key, b);
      // Files written in one quick loop could share a timestamp. Setting the times by hand gives a
      // clear order: file 0 is eight hours old and file 7 one hour.
      fs::last_write_time(dir / (std::string(key) + ".px"),
                          fs::file_time_type::clock::now() - std::chrono::hours(8 - i));
    }
  }
  // Eight bitmaps hold 128 KB of pixels and the new limit is half of that, so the next store has
  // to delete several files, starting with the oldest.
  SpriteDiskCache small(dir, 64 * 1024);
  small.store("00000000000000ff", b);
  EXPECT_FALSE(fs::exists(dir / "0000000000000000.px")) << "the oldest";
  EXPECT_TRUE(fs::exists(dir / "0000000000000007.px")) << "the newest";
  EXPECT_TRUE(fs::exists(dir / "00000000000000ff.px"));
}

// A sprite cache with a folder reads what an earlier one kept instead of rasterising.
TEST_F(SpriteDiskCacheTest, ASpriteCacheReadsKeptRasters) {
  SpriteCatalog catalog(fs::path(kFixtureAssets) / "art");
  const SpriteInfo& red = *catalog.find("test/red_square");
  SpriteCache first(size_t(64) << 20, 4096, dir);
  first.beginFrame();
  const Bitmap* made = first.get(red, 1).bitmap;
  ASSERT_NE(made, nullptr);
  // The key has to be built just as the sprite cache builds it, from the width in pixels with the
  // height left at 0; otherwise the replacement below would land under a name nobody reads.
  std::string key = SpriteDiskCache::keyFor(red.file, made->width, 0);
  ASSERT_TRUE(fs::exists(dir / (key + ".px")));
  // Kept pixels unlike the picture show that a new cache reads them.
  SpriteDiskCache(dir).store(key, pattern(made->width, made->height, 31));
  SpriteCache second(size_t(64) << 20, 4096, dir);
  second.beginFrame();
  const Bitmap* read = second.get(red, 1).bitmap;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pixels, pattern(made->width, made->height, 31).pixels);
  EXPECT_FALSE(read->ink.empty()) << "measured like a rasterised one";
}

}  // namespace
}  // namespace vt::testing
