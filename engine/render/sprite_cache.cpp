#include "engine/render/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/raster_bands.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_disk_cache.h"

namespace vt {

namespace {
constexpr float kStepsPerOctave = 8;
}

SpriteCache::SpriteCache(size_t byteLimit, int maxSide, const std::filesystem::path& diskFolder)
    : byteLimit_(byteLimit), maxSide_(maxSide) {
  if (!diskFolder.empty()) disk_ = std::make_unique<SpriteDiskCache>(diskFolder);
}

SpriteCache::~SpriteCache() = default;

SpriteRaster SpriteCache::get(const SpriteInfo& sprite, float pixelsPerUnit) {
  std::string file = sprite.file.string();
  if (failed_.count(file)) return {};
  int level = 0;
  float scale = 1;
  if (sprite.isSvg) {
    float longest = std::max(sprite.size.x, sprite.size.y);
    float maxScale = float(maxSide_) / std::max(1.0f, longest);
    pixelsPerUnit = std::clamp(pixelsPerUnit, 1e-3f, maxScale);
    level = int(std::lround(std::log2(pixelsPerUnit) * kStepsPerOctave));
    scale = std::min(std::exp2(float(level) / kStepsPerOctave), maxScale);
  }
  Key key{file, level};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    it->second.lastFrame = frame_;
    return {&it->second.bitmap, it->second.scale};
  }
  Request request{key, &sprite, scale};
  if (collecting_) {
    if (std::none_of(pending_.begin(), pending_.end(),
                     [&](const Request& r) { return r.key == key; }))
      pending_.push_back(request);
    return {};
  }
  return keep(request, decode(request));
}

Bitmap SpriteCache::decode(const Request& request) const {
  const SpriteInfo& sprite = *request.sprite;
  SurfacePtr surface;
  std::string diskKey;
  if (sprite.isSvg) {
    int width = std::max(1, int(std::lround(sprite.size.x * request.scale)));
    if (disk_) {
      diskKey = SpriteDiskCache::keyFor(sprite.file, width);
      if (std::optional<Bitmap> kept = disk_->load(diskKey)) {
        kept->findInk();
        return std::move(*kept);
      }
    }
    SDL_RWops* rw = SDL_RWFromFile(request.key.file.c_str(), "rb");
    if (rw) surface.reset(IMG_LoadSizedSVG_RW(rw, width, 0));
    if (rw) SDL_RWclose(rw);
  } else {
    surface.reset(IMG_Load(request.key.file.c_str()));
  }
  Bitmap bitmap = bitmapFromSurface(surface.get());
  if (bitmap.empty()) return bitmap;
  if (disk_) disk_->store(diskKey, bitmap);
  bitmap.findInk();
  return bitmap;
}

SpriteRaster SpriteCache::keep(const Request& request, Bitmap bitmap) {
  const SpriteInfo& sprite = *request.sprite;
  if (bitmap.empty()) {
    logError("render", "sprite '{}': cannot decode {}", sprite.name, request.key.file);
    failed_.insert(request.key.file);
    return {};
  }
  ++rasterisations_;
  float actual = sprite.size.x > 0 ? float(bitmap.width) / sprite.size.x : 1.0f;
  lru_.push_front(request.key);
  Entry& e = entries_[request.key];
  e.bitmap = std::move(bitmap);
  e.scale = actual;
  e.lastFrame = frame_;
  e.lru = lru_.begin();
  bytes_ += e.bitmap.bytes();
  evict();
  return {&e.bitmap, e.scale};
}

void SpriteCache::makePending(RasterBands* threads) {
  std::vector<Request> requests = std::move(pending_);
  pending_.clear();
  std::vector<Bitmap> bitmaps(requests.size());
  std::atomic<size_t> next{0};
  auto work = [&](int) {
    for (size_t i = next++; i < requests.size(); i = next++) bitmaps[i] = decode(requests[i]);
  };
  if (threads && requests.size() > 1)
    threads->run(work);
  else
    work(0);
  for (size_t i = 0; i < requests.size(); ++i) keep(requests[i], std::move(bitmaps[i]));
}

void SpriteCache::beginFrame() {
  ++frame_;
  while (!lru_.empty()) {
    auto it = entries_.find(lru_.back());
    if (it->second.lastFrame + kIdleFrames >= frame_) break;
    bytes_ -= it->second.bitmap.bytes();
    entries_.erase(it);
    lru_.pop_back();
  }
}

void SpriteCache::evict() {
  while (bytes_ > byteLimit_ && !lru_.empty()) {
    auto it = entries_.find(lru_.back());
    if (it->second.lastFrame == frame_) break;  // everything older is gone; the rest is in use
    bytes_ -= it->second.bitmap.bytes();
    entries_.erase(it);
    lru_.pop_back();
  }
}

}  // namespace vt
