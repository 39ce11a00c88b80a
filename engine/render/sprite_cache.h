#pragma once
// Sprites rasterised at the size they are drawn. An SVG is rasterised at a scale rounded to
// steps of 2^(1/8) (about 9 %), so a sprite is rasterised again only when its drawn size
// changes by more than that; each step is kept while it is drawn, and until the cache passes
// its memory limit or it has gone undrawn for a few seconds, the least recently used first.
// PNG files are decoded once at their own size.
//
// A frame can gather the sprites it lacks instead of decoding each where it is first drawn
// (collectMisses), have them all decoded at once on every drawing thread (makePending), and
// draw again: a scene's first frame then costs its decoding divided by the cores.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"

namespace vt {

struct SpriteInfo;
class RasterBands;
class SpriteDiskCache;

struct SpriteRaster {
  const Bitmap* bitmap = nullptr;
  float scale = 1;  // bitmap pixels per sprite file unit
};

class SpriteCache {
 public:
  // `diskFolder` (empty: none) keeps rasterised SVGs between runs (SpriteDiskCache).
  explicit SpriteCache(size_t byteLimit = size_t(64) << 20, int maxSide = 4096,
                       const std::filesystem::path& diskFolder = {});
  ~SpriteCache();

  // `sprite` rasterised near `pixelsPerUnit` bitmap pixels per file unit; a null bitmap when the
  // file cannot be decoded (logged once). Valid until the next call.
  SpriteRaster get(const SpriteInfo& sprite, float pixelsPerUnit);

  // Starts a frame: bitmaps handed out from now on stay alive until the next call, whatever
  // the memory limit (recorded drawing still points at them). Sprites not drawn for
  // kIdleFrames frames are let go, so a scene left behind gives its memory back.
  void beginFrame();
  static constexpr uint64_t kIdleFrames = 180;

  // While on, get() of a sprite not yet decoded notes it and returns no bitmap.
  void collectMisses(bool on) { collecting_ = on; }
  size_t pendingCount() const { return pending_.size(); }
  // Decodes every noted sprite, spread over `threads`' bands (null: on the caller).
  void makePending(RasterBands* threads);

  size_t bytes() const { return bytes_; }
  size_t entryCount() const { return entries_.size(); }
  size_t rasterisations() const { return rasterisations_; }  // decodes so far
  // The longest side a rasterised sprite may have; larger draws are scaled up from it.
  int maxSide() const { return maxSide_; }

 private:
  struct Key {
    std::string file;
    int level;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Bitmap bitmap;
    float scale = 1;
    uint64_t lastFrame = 0;
    std::list<Key>::iterator lru;
  };
  struct Request {
    Key key;
    const SpriteInfo* sprite;
    float scale;
  };
  Bitmap decode(const Request& request) const;
  SpriteRaster keep(const Request& request, Bitmap bitmap);
  void evict();

  size_t byteLimit_;
  int maxSide_;
  size_t bytes_ = 0;
  size_t rasterisations_ = 0;
  uint64_t frame_ = 1;
  std::map<Key, Entry> entries_;
  std::list<Key> lru_;  // front: most recently used
  std::set<std::string> failed_;
  std::unique_ptr<SpriteDiskCache> disk_;
  bool collecting_ = false;
  std::vector<Request> pending_;
};

}  // namespace vt
