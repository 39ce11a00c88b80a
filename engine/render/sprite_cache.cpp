#include "engine/render/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <numeric>

#include "engine/core/log.h"
#include "engine/render/raster_bands.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_disk_cache.h"

namespace vt {

SpriteCache::SpriteCache(size_t byteLimit, int maxSide, const std::filesystem::path& diskFolder,
                         const std::filesystem::path& shippedFolder)
    : byteLimit_(byteLimit), maxSide_(maxSide) {
  forgetMemos();
  if (!diskFolder.empty() || !shippedFolder.empty())
    disk_ =
        std::make_unique<SpriteDiskCache>(diskFolder, SpriteDiskCache::kByteLimit, shippedFolder);
}

SpriteCache::~SpriteCache() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

namespace {
constexpr float kStepsPerOctave = 8;

// A large picture of one colour (a dimming layer stretched over the screen) is kept as the
// few pixels that draw the same: its sides divided by their common divisor, so it maps onto
// the same rectangle. Sliced pictures keep their size: their borders are counted in pixels.
constexpr size_t kFlatShrinkBytes = size_t(256) << 10;
void shrinkIfFlat(Bitmap& bitmap, const SpriteInfo& sprite) {
  if (bitmap.bytes() < kFlatShrinkBytes || sprite.hasBorder()) return;
  uint32_t colour = bitmap.pixels.front();
  if (std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(),
                  [&](uint32_t p) { return p != colour; }))
    return;
  int divisor = std::gcd(bitmap.width, bitmap.height);
  if (divisor < 2) return;
  bitmap = Bitmap(bitmap.width / divisor, bitmap.height / divisor, colour);
}
}  // namespace

int SpriteCache::sideFor(const SpriteInfo& sprite, float pixelsPerUnit, bool exact) const {
  if (!sprite.isSvg) return 0;
  float longest = std::max(sprite.size.x, sprite.size.y);
  float maxScale = float(maxSide_) / std::max(1.0f, longest);
  pixelsPerUnit = std::clamp(pixelsPerUnit, 1e-3f, maxScale);
  if (!exact)
    pixelsPerUnit = std::min(
        maxScale,
        std::exp2(std::round(std::log2(pixelsPerUnit) * kStepsPerOctave) / kStepsPerOctave));
  return std::clamp(int(std::lround(longest * pixelsPerUnit)), 1, maxSide_);
}

SpriteCache::Request SpriteCache::requestFor(const SpriteInfo& sprite, float pixelsPerUnit,
                                             bool exact) const {
  return {{sprite.file.string(), sideFor(sprite, pixelsPerUnit, exact)}, &sprite, false};
}

void SpriteCache::touch(Entry& e, bool pin) {
  // Once a frame is enough: evicting reads only the order of the frames entries were last
  // drawn in.
  if (e.lastFrame != frame_) {
    lru_.splice(lru_.begin(), lru_, e.lru);
    e.lastFrame = frame_;
  }
  if (pin) e.pinnedUntilPrefetch = prefetchGeneration_;
}

SpriteCache::Entry* SpriteCache::nearestOf(const Key& key) {
  Entry* best = nullptr;
  int bestDistance = INT_MAX, bestSide = INT_MAX;
  for (auto& [k, e] : entries_) {  // only when a size is missing, not every frame
    if (k.file != key.file) continue;
    int distance = std::abs(k.side - key.side);
    // Of two as near, the smaller, whatever order the entries are kept in.
    if (distance < bestDistance || (distance == bestDistance && k.side < bestSide))
      best = &e, bestDistance = distance, bestSide = k.side;
  }
  return best;
}

void SpriteCache::forgetMemos() {
  static std::atomic<uint64_t> last{0};
  generation_ = ++last;
}

SpriteRaster SpriteCache::get(const SpriteInfo& sprite, float pixelsPerUnit, bool exact,
                              Memo& memo) {
  const int side = sideFor(sprite, pixelsPerUnit, exact);
  if (memo.generation_ == generation_ && memo.sprite_ == &sprite && memo.side_ == side) {
    touch(*memo.entry_);
    return {&memo.entry_->bitmap, memo.entry_->scale};
  }
  memo = {};
  auto it = entries_.find(KeyView{sprite.file.native(), side});
  if (it == entries_.end()) return get(sprite, pixelsPerUnit, exact);
  memo.sprite_ = &sprite;
  memo.side_ = side;
  memo.generation_ = generation_;
  memo.entry_ = &it->second;
  touch(it->second);
  return {&it->second.bitmap, it->second.scale};
}

SpriteRaster SpriteCache::touch(const Memo& memo) {
  touch(*memo.entry_);
  return {&memo.entry_->bitmap, memo.entry_->scale};
}

SpriteRaster SpriteCache::get(const SpriteInfo& sprite, float pixelsPerUnit, bool exact) {
  auto it = entries_.find(KeyView{sprite.file.native(), sideFor(sprite, pixelsPerUnit, exact)});
  if (it != entries_.end()) {
    touch(it->second);
    return {&it->second.bitmap, it->second.scale};
  }
  if (failed_.count(sprite.file.native())) return {};
  Request request = requestFor(sprite, pixelsPerUnit, exact);
  if (background_) {
    if (Entry* near = nearestOf(request.key)) {
      enqueue(request);
      touch(*near);
      return {&near->bitmap, near->scale};
    }
  }
  if (collecting_) {
    if (std::none_of(pending_.begin(), pending_.end(),
                     [&](const Request& r) { return r.key == request.key; }))
      pending_.push_back(request);
    return {};
  }
  decodeNow({request}, nullptr);
  it = entries_.find(request.key);
  if (it == entries_.end()) return {};
  return {&it->second.bitmap, it->second.scale};
}

Bitmap SpriteCache::decode(const Request& request) const {
  const SpriteInfo& sprite = *request.sprite;
  SurfacePtr surface;
  std::string diskKey;
  if (sprite.isSvg) {
    // The longer side in whole pixels: the shorter one then errs by less than half a pixel.
    bool wide = sprite.size.x >= sprite.size.y;
    int width = wide ? request.key.side : 0, height = wide ? 0 : request.key.side;
    if (disk_) {
      diskKey = SpriteDiskCache::keyFor(sprite.file, width, height);
      if (std::optional<Bitmap> kept = disk_->load(diskKey)) {
        kept->findInk();
        return std::move(*kept);
      }
    }
    SDL_RWops* rw = SDL_RWFromFile(request.key.file.c_str(), "rb");
    if (rw) surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
    if (rw) SDL_RWclose(rw);
  } else {
    surface.reset(IMG_Load(request.key.file.c_str()));
  }
  Bitmap bitmap = bitmapFromSurface(surface.get());
  if (bitmap.empty()) return bitmap;
  shrinkIfFlat(bitmap, sprite);
  if (disk_) disk_->store(diskKey, bitmap);
  bitmap.findInk();
  return bitmap;
}

SpriteRaster SpriteCache::keep(const Request& request, Bitmap bitmap) {
  const SpriteInfo& sprite = *request.sprite;
  if (auto it = entries_.find(request.key); it != entries_.end()) {  // made twice
    touch(it->second, request.pin && request.generation == prefetchGeneration_);
    return {&it->second.bitmap, it->second.scale};
  }
  if (bitmap.empty()) {
    if (failed_.insert(request.key.file).second)
      logError("render", "sprite '{}': cannot decode {}", sprite.name, request.key.file);
    return {};
  }
  ++rasterisations_;
  float actual = sprite.size.x >= sprite.size.y
                     ? (sprite.size.x > 0 ? float(bitmap.width) / sprite.size.x : 1.0f)
                     : float(bitmap.height) / sprite.size.y;
  lru_.push_front(request.key);
  Entry& e = entries_[request.key];
  e.bitmap = std::move(bitmap);
  e.scale = actual;
  e.lastFrame = frame_;
  e.lru = lru_.begin();
  if (request.pin && request.generation == prefetchGeneration_)
    e.pinnedUntilPrefetch = prefetchGeneration_;
  bytes_ += e.bitmap.bytes();
  evict();
  return {&e.bitmap, e.scale};
}

void SpriteCache::decodeNow(std::vector<Request> requests, RasterBands* threads) {
  std::vector<Request> mine;
  bool waitForWorker = false;
  {
    std::lock_guard lock(mutex_);
    for (Request& r : requests) {
      if (entries_.count(r.key) ||
          std::any_of(mine.begin(), mine.end(), [&](const Request& m) { return m.key == r.key; }))
        continue;
      // Drawn before its turn: made now, still kept for the scene.
      if (auto later = std::find_if(later_.begin(), later_.end(),
                                    [&](const Request& l) { return l.key == r.key; });
          later != later_.end()) {
        r.pin = true;
        r.generation = later->generation;
        later_.erase(later);
      }
      if (inFlight_.count(r.key)) {
        auto queued = std::find_if(queued_.begin(), queued_.end(),
                                   [&](const Request& q) { return q.key == r.key; });
        if (queued == queued_.end()) {  // the worker is making it
          waitForWorker = true;
          continue;
        }
        if (queued->pin) r.generation = std::max(r.generation, queued->generation);
        r.pin = r.pin || queued->pin;
        queued_.erase(queued);
        inFlight_.erase(r.key);
      }
      mine.push_back(r);
    }
  }
  // The largest first: the threads then end together instead of one finishing a big
  // background alone.
  auto pixels = [](const Request& r) {
    Vec2 size = r.sprite->size;
    if (r.key.side == 0) return double(size.x) * size.y;
    double longest = std::max(size.x, size.y);
    return longest > 0 ? double(r.key.side) * r.key.side * std::min(size.x, size.y) / longest : 0;
  };
  std::stable_sort(mine.begin(), mine.end(),
                   [&](const Request& a, const Request& b) { return pixels(a) > pixels(b); });
  std::vector<Bitmap> bitmaps(mine.size());
  std::atomic<size_t> next{0};
  auto work = [&](int) {
    for (size_t i = next++; i < mine.size(); i = next++) bitmaps[i] = decode(mine[i]);
  };
  if (threads && mine.size() > 1)
    threads->run(work);
  else
    work(0);
  for (size_t i = 0; i < mine.size(); ++i) keep(mine[i], std::move(bitmaps[i]));
  if (waitForWorker) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] {
      return std::none_of(requests.begin(), requests.end(),
                          [&](const Request& r) { return inFlight_.count(r.key) > 0; });
    });
  }
  takeMade();
}

void SpriteCache::makePending(RasterBands* threads) {
  std::vector<Request> requests = std::move(pending_);
  pending_.clear();
  decodeNow(std::move(requests), threads);
}

void SpriteCache::enqueue(const Request& request) {
  std::lock_guard lock(mutex_);
  if (inFlight_.count(request.key)) return;
  if (!request.pin) {  // one size of a file at a time: an animation asks for a new one each frame
    auto same = inFlight_.lower_bound(Key{request.key.file, INT_MIN});
    if (same != inFlight_.end() && same->file == request.key.file) return;
  }
  queued_.push_back(request);
  inFlight_.insert(request.key);
  if (!worker_.joinable()) worker_ = std::thread([this] { workLoop(); });
  wake_.notify_one();
}

void SpriteCache::workLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
    if (stopping_) return;
    Request request = queued_.front();
    queued_.pop_front();
    lock.unlock();
    Bitmap bitmap = decode(request);
    lock.lock();
    made_.push_back({request, std::move(bitmap)});
    inFlight_.erase(request.key);
    finished_.notify_all();
  }
}

void SpriteCache::takeMade() {
  std::vector<Made> made;
  {
    std::lock_guard lock(mutex_);
    made.swap(made_);
  }
  for (Made& m : made) keep(m.request, std::move(m.bitmap));
}

void SpriteCache::beginPrefetch() {
  ++prefetchGeneration_;
  prefetched_.clear();
  later_.clear();
  // The previous scene's hidden pictures not started yet: a load that waits for the worker
  // must not wait for them too.
  std::lock_guard lock(mutex_);
  std::erase_if(queued_, [&](const Request& r) {
    if (r.afterFirstFrame) inFlight_.erase(r.key);
    return r.afterFirstFrame;
  });
}

void SpriteCache::prefetch(const SpriteInfo& sprite, float pixelsPerUnit, bool exact, bool shown) {
  Request request = requestFor(sprite, pixelsPerUnit, exact);
  request.pin = true;
  request.generation = prefetchGeneration_;
  request.shown = shown;
  if (failed_.count(request.key.file)) return;
  if (auto it = entries_.find(request.key); it != entries_.end()) return touch(it->second, true);
  auto same = std::find_if(prefetched_.begin(), prefetched_.end(),
                           [&](const Request& r) { return r.key == request.key; });
  if (same == prefetched_.end())
    prefetched_.push_back(request);
  else
    same->shown = same->shown || shown;
}

void SpriteCache::releaseUnpinned() {
  for (auto key = lru_.begin(); key != lru_.end();) {
    auto it = entries_.find(*key);
    if (prefetchGeneration_ && it->second.pinnedUntilPrefetch == prefetchGeneration_) {
      ++key;
      continue;
    }
    bytes_ -= it->second.bitmap.bytes();
    entries_.erase(it);
    forgetMemos();
    key = lru_.erase(key);
  }
}

void SpriteCache::queuePrefetched() {
  std::stable_partition(prefetched_.begin(), prefetched_.end(),
                        [](const Request& r) { return r.shown; });
  for (const Request& r : prefetched_) enqueue(r);
  prefetched_.clear();
}

void SpriteCache::finishQueued(RasterBands* threads, bool hiddenAfterFirstFrame) {
  std::vector<Request> requests;
  for (Request& r : prefetched_)
    (r.shown || !hiddenAfterFirstFrame ? requests : later_).push_back(std::move(r));
  prefetched_.clear();
  // The first frame is drawn at frame_ + 1; the worker starts on the rest after it.
  laterFrame_ = frame_ + 2;
  {
    std::lock_guard lock(mutex_);
    for (const Request& r : queued_) {
      inFlight_.erase(r.key);
      requests.push_back(r);
    }
    queued_.clear();
  }
  decodeNow(std::move(requests), threads);
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return inFlight_.empty(); });
  }
  takeMade();
}

bool SpriteCache::busy() const {
  std::lock_guard lock(mutex_);
  return !inFlight_.empty();
}

void SpriteCache::beginFrame() {
  ++frame_;
  if (!later_.empty() && frame_ >= laterFrame_) {
    for (Request& r : later_) {
      r.afterFirstFrame = true;
      if (!entries_.count(r.key)) enqueue(r);
    }
    later_.clear();
  }
  takeMade();
  while (!lru_.empty()) {
    auto it = entries_.find(lru_.back());
    Entry& e = it->second;
    if (e.lastFrame + kIdleFrames >= frame_) break;
    if (prefetchGeneration_ && e.pinnedUntilPrefetch == prefetchGeneration_) {
      touch(e);  // a hidden panel of the scene: kept for its first showing
      continue;
    }
    bytes_ -= e.bitmap.bytes();
    entries_.erase(it);
    forgetMemos();
    lru_.pop_back();
  }
}

bool SpriteCache::spare(const Entry& e) const {
  bool keptForScene = prefetchGeneration_ && e.pinnedUntilPrefetch == prefetchGeneration_;
  return !keptForScene && e.lastFrame + 1 < frame_;
}

void SpriteCache::evict() {
  // The least recently used are at the back: the spare sizes are all behind the sizes drawn
  // in the last two frames. A spare size of a picture still drawn at another size (an
  // animation's leftovers) goes before one of a picture not drawn now (a panel hidden a
  // moment), and only then the least recently used of the rest. Over the memory limit any
  // size goes, oldest first, but for what this frame draws and what the scene being prepared
  // will: a scene that waits for its sprites while the old one draws must find them all at
  // its switch.
  std::set<std::string_view> drawnFiles;
  size_t spareBytes = 0;
  for (const Key& key : lru_) {
    const Entry& e = entries_.find(key)->second;
    if (e.lastFrame + 1 >= frame_)
      drawnFiles.insert(key.file);
    else if (spare(e))
      spareBytes += e.bitmap.bytes();
  }
  auto sweep = [&](bool supersededOnly) {
    for (auto key = lru_.end();
         key != lru_.begin() && (bytes_ > byteLimit_ || spareBytes > spareLimit_);) {
      auto it = entries_.find(*std::prev(key));
      Entry& e = it->second;
      if (e.lastFrame == frame_) break;  // everything older is gone; the rest is in use
      bool keptForScene = prefetchGeneration_ && e.pinnedUntilPrefetch == prefetchGeneration_;
      bool isSpare = spare(e);
      bool overLimit = bytes_ > byteLimit_;
      if (keptForScene ||
          (!overLimit && (!isSpare || (supersededOnly && !drawnFiles.count(it->first.file))))) {
        --key;
        continue;
      }
      if (isSpare) spareBytes -= e.bitmap.bytes();
      bytes_ -= e.bitmap.bytes();
      entries_.erase(it);
      forgetMemos();
      key = lru_.erase(std::prev(key));
    }
  };
  sweep(true);
  sweep(false);
}

}  // namespace vt
