#pragma once
// Sprites rasterised at the size they are drawn. An SVG is rasterised at the whole number of
// pixels its drawn longer side rounds to, so drawing it takes the unit-scale path along both
// sides (see drawBitmap's tolerance); each size is kept while it is drawn, and until the cache
// passes its memory limit or it has gone undrawn for a few seconds, the least recently used first.
// PNG files are decoded once at their own size.
//
// A frame can gather the sprites it lacks instead of decoding each where it is first drawn
// (collectMisses), have them all decoded at once on every drawing thread (makePending), and
// draw again: a scene's first frame then costs its decoding divided by the cores.
//
// Scenes name their sprites ahead (prefetch) when they are built, so their first frame and the
// first showing of a hidden panel find them made; those stay until the next scene's prefetch
// however long they go undrawn. With background decoding on, a sprite drawn at a new size while
// another size of it exists is drawn from the nearest size for a few frames while its own is
// made on a worker thread, so a scaling animation never stalls a frame.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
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
  // `diskFolder` (empty: none) keeps rasterised SVGs between runs (SpriteDiskCache);
  // `shippedFolder` (empty: none) holds some made when the game was built, read only.
  explicit SpriteCache(size_t byteLimit = size_t(64) << 20, int maxSide = 4096,
                       const std::filesystem::path& diskFolder = {},
                       const std::filesystem::path& shippedFolder = {});
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // `sprite` rasterised at `pixelsPerUnit` bitmap pixels per file unit (its longer side
  // rounded to whole pixels); a null bitmap when the file cannot be decoded (logged once). Valid
  // until the next beginFrame. Not `exact` (turned drawing, which samples every texel scaled
  // anyway): the size is rounded to steps of 2^(1/8) (about 9 %), so such draws share a few
  // bitmaps.
  SpriteRaster get(const SpriteInfo& sprite, float pixelsPerUnit, bool exact = true);

 private:
  struct Entry;

 public:
  // What one drawer got last, so that asking again for the same size finds it without a
  // lookup by path, while the cache has let nothing go since (a thousand sprites ask every
  // frame).
  class Memo {
    friend class SpriteCache;
    const SpriteInfo* sprite_ = nullptr;
    int side_ = 0;
    uint64_t generation_ = 0;  // unique over every cache: 0 never matches
    Entry* entry_ = nullptr;
  };
  SpriteRaster get(const SpriteInfo& sprite, float pixelsPerUnit, bool exact, Memo& memo);
  // Whether `memo` still names a size: the last get with it found that size, and the cache has
  // let nothing go since.
  bool remembers(const Memo& memo) const { return memo.generation_ == generation_; }
  // That size, marked as drawn this frame as get() marks it; only while remembers(memo).
  SpriteRaster touch(const Memo& memo);

  // Starts a frame: bitmaps handed out from now on stay alive until the next call, whatever
  // the memory limit (recorded drawing still points at them). Sprites not drawn for
  // kIdleFrames frames are let go, so a scene left behind gives its memory back. Sizes made in
  // the background since the last frame are taken in.
  void beginFrame();
  static constexpr uint64_t kIdleFrames = 180;

  // While on, get() of a sprite not yet decoded notes it and returns no bitmap.
  void collectMisses(bool on) { collecting_ = on; }
  size_t pendingCount() const { return pending_.size(); }
  // Decodes every noted sprite, spread over `threads`' bands (null: on the caller).
  void makePending(RasterBands* threads);

  // Off (the default, for repeatable frames): every size is made in the frame that draws it.
  void setBackgroundDecoding(bool on) { background_ = on; }
  // A new scene's sprites at the sizes it will draw them: the previous scene's prefetched ones
  // are kept no longer than any other, these until the next scene.
  void beginPrefetch();
  // `shown`: drawn in the scene's first frame. Sizes the first frame does not show (inactive
  // panels) are made after it, on the worker, unless something draws them first.
  void prefetch(const SpriteInfo& sprite, float pixelsPerUnit, bool exact = true,
                bool shown = true);
  // Lets go of every size the current prefetch did not name. For a plain load, whose previous
  // scene is never drawn again: its sprites go before the new ones are made instead of idling
  // out later, so the two scenes' sprites are never held together. Only once nothing drawn
  // still points at them (the frame is flushed).
  void releaseUnpinned();
  // Makes every prefetched or background size still to make, on `threads` and the worker.
  // `hiddenAfterFirstFrame` (the first scene, whose first frame is the next): prefetched sizes
  // not shown go to the worker from the second frame on instead, and the next prefetch drops
  // those it has not started.
  void finishQueued(RasterBands* threads, bool hiddenAfterFirstFrame = false);
  // True while sizes wait for the worker (a background scene load holds its switch for them).
  bool busy() const;
  // Queues the prefetched sizes for the worker thread instead (background scene loads).
  void queuePrefetched();

  // Sizes neither drawn in the last two frames nor kept for the scene (prefetched) are spare:
  // kept in case they are drawn again (an animation coming back, a panel shown again) up to
  // this many bytes. Sizes of a picture drawn now at another size go first, then the least
  // recently used. The owner sizes the limit to the frame.
  void setSpareLimit(size_t bytes) { spareLimit_ = bytes; }

  size_t bytes() const { return bytes_; }
  size_t entryCount() const { return entries_.size(); }
  size_t rasterisations() const { return rasterisations_; }  // decodes so far
  // The longest side a rasterised sprite may have; larger draws are scaled up from it.
  int maxSide() const { return maxSide_; }

 private:
  struct Key {
    std::string file;
    int side;  // pixels of an SVG's longer side; 0 for a picture decoded at its own size
    auto operator<=>(const Key&) const = default;
  };
  // Entries are found by a view of the file name through a hash of it and the side: a
  // frame's lookups make no strings, and compare one long path each (an ordered map compared
  // several, most of them alike up to their last few letters).
  struct KeyView {
    std::string_view file;
    int side;
  };
  struct KeyHash {
    using is_transparent = void;
    static size_t of(std::string_view file, int side) {
      return std::hash<std::string_view>{}(file) ^ (size_t(uint32_t(side)) * 0x9E3779B97F4A7C15u);
    }
    size_t operator()(const Key& k) const { return of(k.file, k.side); }
    size_t operator()(const KeyView& k) const { return of(k.file, k.side); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView of(const Key& k) { return {k.file, k.side}; }
    static KeyView of(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return of(a).side == of(b).side && of(a).file == of(b).file;
    }
  };
  struct Entry {
    Bitmap bitmap;
    float scale = 1;
    uint64_t lastFrame = 0;
    uint64_t pinnedUntilPrefetch = 0;  // the prefetch generation it is kept for; 0: none
    std::list<Key>::iterator lru;
  };
  struct Request {
    Key key;
    const SpriteInfo* sprite;
    bool pin;                      // a prefetched size, kept until the next scene's prefetch
    uint64_t generation = 0;       // the prefetch that asked for it, when pinned
    bool shown = true;             // a prefetched size the scene's first frame draws
    bool afterFirstFrame = false;  // a hidden one queued after its scene's first frame
  };
  struct Made {
    Request request;
    Bitmap bitmap;
  };
  Request requestFor(const SpriteInfo& sprite, float pixelsPerUnit, bool exact) const;
  int sideFor(const SpriteInfo& sprite, float pixelsPerUnit, bool exact) const;
  Bitmap decode(const Request& request) const;
  SpriteRaster keep(const Request& request, Bitmap bitmap);
  Entry* nearestOf(const Key& key);
  void touch(Entry& e, bool pin = false);
  bool spare(const Entry& e) const;
  void evict();
  // Decodes `requests` now on `threads`, taking back those the worker has not started and
  // waiting for those it has.
  void decodeNow(std::vector<Request> requests, RasterBands* threads);
  void enqueue(const Request& request);
  void takeMade();
  void workLoop();

  // Changes whenever an entry goes, to a value no cache has had: memos older than it are stale.
  void forgetMemos();
  uint64_t generation_ = 0;
  size_t byteLimit_;
  size_t spareLimit_ = SIZE_MAX;
  int maxSide_;
  size_t bytes_ = 0;
  size_t rasterisations_ = 0;
  uint64_t frame_ = 1;
  uint64_t prefetchGeneration_ = 0;
  std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
  std::list<Key> lru_;  // front: most recently used
  std::set<std::string, std::less<>> failed_;
  std::unique_ptr<SpriteDiskCache> disk_;
  bool collecting_ = false;
  bool background_ = false;
  std::vector<Request> pending_;
  std::vector<Request> prefetched_;
  std::vector<Request> later_;  // prefetched sizes not shown at first, queued from laterFrame_
  uint64_t laterFrame_ = 0;

  // The worker: queued_ waits, inFlight_ holds every key queued or being made.
  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Request> queued_;
  std::set<Key> inFlight_;
  std::vector<Made> made_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vt
