#pragma once
// Draws the world in the engine's render step: for each enabled camera in depth order, every
// enabled renderer its culling mask lets through and whose bounds meet the view, sorted by
// layer, order, depth and enable order; shattered-sprite pieces take part like sprites. The
// first camera that clears fills the frame with its background (black without any camera).
// The UI (engine/ui) draws over the result afterwards.
//
// Owns the frame and the caches that belong to it (rasterised sprites, rendered text).

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_engine.h"

namespace vt {

class Camera;
class SpriteCatalog;
class World;

struct RenderSettings {
  size_t spriteCacheBytes = size_t(64) << 20;
  size_t textCacheBytes = size_t(16) << 20;
  std::filesystem::path spriteDiskCache{};  // rasterised sprites kept between runs; empty: none
  std::filesystem::path shippedSprites{};   // read only, made when the game was built; empty: none
  int rasterThreads = -1;  // helper threads for drawing; -1: one per usable core, less one
  // Sprites drawn at a new size are made on a worker thread while the nearest size stands in,
  // and a background scene load makes its sprites there too (a window); off, every frame's
  // pixels follow from the play alone (headless runs, tests).
  bool backgroundDecoding = false;
  bool drawFrames = true;  // false: the render step draws nothing (bots that need no pixels)
};

class Component;
class RenderSystem;
// Names the sprites another layer's objects among a new scene's `roots` will draw
// (SpriteCache::prefetch); the UI adds one for its pictures.
using SpritePrefetcher = void (*)(const std::vector<GameObject*>& roots, RenderSystem& render);
void addSpritePrefetcher(SpritePrefetcher prefetcher);
// Whether a staged scene's component will draw once the scene is live: it is enabled and
// every object up its chain is active (the prefetch's `shown`).
bool drawsWhenLive(const Component& component);

class RenderSystem : public EngineSystem {
 public:
  // A frame of width × height pixels drawing art from <assetDir>/art.
  RenderSystem(const std::filesystem::path& assetDir, int width, int height,
               RenderSettings settings = {});
  // Screen reads 1280 × 720 again.
  ~RenderSystem() override;

  Renderer& renderer() { return renderer_; }
  SpriteCatalog& catalog() { return catalog_; }
  SpriteCache& sprites() { return sprites_; }
  TextEngine& text() { return text_; }

  // Spare sprite sizes (SpriteCache::setSpareLimit) kept, in frames' worth of pixels.
  static constexpr double kSpareSpriteFrames = 1.5;
  // Resizes the frame; Screen follows.
  void resize(int width, int height);
  void onFrameStart(Engine& engine) override;
  void onRender(Engine& engine) override;
  // Rasterises the sprites a new scene draws (hidden panels included) before its first frame:
  // at once on the drawing threads, or, for a background load with background decoding, on
  // the worker while the load goes on. Nothing when it draws no frames.
  void onSceneStaged(Engine& engine, const std::vector<GameObject*>& roots,
                     bool background) override;
  bool sceneStagedReady(Engine& engine) override;
  // The scene left behind is not drawn again: its sprites (those the new scene did not
  // prefetch) and texts go.
  void onSceneLoaded(Engine& engine, const std::string& scene) override;
  // Clears and draws `world` now.
  void drawWorld(World& world);
  // Runs `pass` (which records drawing) so that the sprites it lacks are decoded together on
  // every drawing thread first: when it lacked any, the list is rewound and it runs again.
  void drawDecodingTogether(const std::function<void()>& pass);

  struct Stats {
    int drawn = 0;
    int culled = 0;
  };
  const Stats& lastFrameStats() const { return stats_; }
  uint64_t framesDrawn() const { return frames_; }
  bool drawsFrames() const { return drawFrames_; }
  // Frames stop or resume being drawn; `drawWorld` still draws on request.
  void setDrawFrames(bool on) { drawFrames_ = on; }

 private:
  void drawCamera(World& world, Camera& camera);

  // Each camera's draw order, sorted again only when what it was sorted from changes.
  struct DrawOrder;
  std::vector<std::unique_ptr<DrawOrder>> orders_;

  Renderer renderer_;
  SpriteCatalog& catalog_;
  SpriteCache sprites_;
  TextEngine text_;
  bool backgroundDecoding_;
  Stats stats_;
  uint64_t frames_ = 0;
  bool drawFrames_ = true;
};

}  // namespace vt
