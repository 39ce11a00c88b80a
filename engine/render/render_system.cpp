#include "engine/render/render_system.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/shatter_fragment.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/enabled_list.h"
#include "engine/render/fragment_drawing.h"
#include "engine/render/physics_overlay.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"

namespace vt {

namespace {

struct DrawItem {
  int layer;
  int order;
  float z;
  uint64_t sequence;
  Renderer2D* renderer;
  const ShatterFragment* fragment;
};

bool sameItem(const DrawItem& a, const DrawItem& b) {
  return a.layer == b.layer && a.order == b.order &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) && a.sequence == b.sequence &&
         a.renderer == b.renderer && a.fragment == b.fragment;
}

bool overlaps(Vec2 amin, Vec2 amax, Vec2 bmin, Vec2 bmax) {
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y;
}

bool inMask(int mask, int layer) {
  return layer < 0 || layer > 31 || (uint32_t(mask) >> layer) & 1u;
}

}  // namespace

struct RenderSystem::DrawOrder {
  const Camera* camera = nullptr;
  uint64_t frame = 0;  // the last frame drawn through it
  // What the last sort was given, in the order found, and its answer; `next` is this
  // frame's list being gathered.
  std::vector<DrawItem> sortedFrom, sorted, next;
};

RenderSystem::RenderSystem(const std::filesystem::path& assetDir, int width, int height,
                           RenderSettings settings)
    : renderer_(width, height, settings.rasterThreads),
      catalog_(SpriteCatalog::forAssetDir(assetDir)),
      sprites_(settings.spriteCacheBytes, 4096, settings.spriteDiskCache, settings.shippedSprites),
      text_(settings.textCacheBytes),
      backgroundDecoding_(settings.backgroundDecoding),
      drawFrames_(settings.drawFrames) {
  sprites_.setBackgroundDecoding(backgroundDecoding_);
  resize(renderer_.width(), renderer_.height());
}

namespace {
std::vector<SpritePrefetcher>& prefetchers() {
  static std::vector<SpritePrefetcher> all;
  return all;
}

// The camera a new scene will draw its world through: its own main camera, else its first,
// else the first live one.
Camera* stagedCamera(World& world, const std::vector<GameObject*>& roots) {
  Camera* first = nullptr;
  for (GameObject* root : roots)
    for (Camera* c : root->getComponentsInChildren<Camera>(true)) {
      if (c->gameObject().tag() == "MainCamera") return c;
      if (!first) first = c;
    }
  if (first) return first;
  std::vector<Camera*> live = Camera::allCameras(world);
  return live.empty() ? nullptr : live.front();
}
}  // namespace

bool drawsWhenLive(const Component& component) {
  if (!component.enabled()) return false;
  for (const Transform* t = &component.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

void addSpritePrefetcher(SpritePrefetcher prefetcher) {
  auto& all = prefetchers();
  if (std::find(all.begin(), all.end(), prefetcher) == all.end()) all.push_back(prefetcher);
}

void RenderSystem::onSceneStaged(Engine& engine, const std::vector<GameObject*>& roots,
                                 bool background) {
  Screen::setSize(renderer_.width(), renderer_.height());
  // A run that draws no frames (a bot) needs no pixels ahead; one it draws now and then makes
  // that frame's sprites in the frame.
  if (!drawFrames_) return;
  sprites_.beginPrefetch();
  if (Camera* camera = stagedCamera(engine.world(), roots)) {
    Affine2 worldToFrame = camera->worldToFrame();
    for (GameObject* root : roots)
      for (SpriteRenderer* r : root->getComponentsInChildren<SpriteRenderer>(true)) {
        float pixelsPerFileUnit = 0;
        bool upright = true;
        if (const SpriteInfo* info =
                r->rasterNeed(worldToFrame, catalog_, pixelsPerFileUnit, upright))
          sprites_.prefetch(*info, pixelsPerFileUnit, upright, drawsWhenLive(*r));
      }
  }
  for (SpritePrefetcher p : prefetchers()) p(roots, *this);
  // A plain load switches before the next draw: the old scene's sprites are not needed again
  // (objects that survive the load make theirs again when next drawn).
  if (!background) {
    renderer_.flush();
    sprites_.releaseUnpinned();
  }
  if (background && backgroundDecoding_)
    sprites_.queuePrefetched();
  else
    // The run's first scene shows its first frame as soon as that frame's pictures are made
    // (the start); later plain loads make all theirs with the load, so a scene's own frames
    // never share the cores with its hidden pictures.
    sprites_.finishQueued(&renderer_.threads(), !background && frames_ == 0);
}

bool RenderSystem::sceneStagedReady(Engine&) {
  return !sprites_.busy();
}

RenderSystem::~RenderSystem() {
  Screen::reset();
}

void RenderSystem::resize(int width, int height) {
  renderer_.resize(width, height);
  Screen::setSize(renderer_.width(), renderer_.height());
  size_t frameBytes = size_t(renderer_.width()) * size_t(renderer_.height()) * sizeof(uint32_t);
  sprites_.setSpareLimit(size_t(double(frameBytes) * kSpareSpriteFrames));
}

void RenderSystem::onSceneLoaded(Engine&, const std::string&) {
  renderer_.flush();
  sprites_.releaseUnpinned();
  text_.releaseForNewScene();
}

void RenderSystem::onFrameStart(Engine&) {
  Screen::setSize(renderer_.width(), renderer_.height());
}

void RenderSystem::onRender(Engine& engine) {
  if (drawFrames_) drawWorld(engine.world());
}

void RenderSystem::drawWorld(World& world) {
  Screen::setSize(renderer_.width(), renderer_.height());
  stats_ = {};
  ++frames_;
  sprites_.beginFrame();
  text_.beginFrame();
  std::vector<Camera*> cameras = Camera::allCameras(world);
  drawDecodingTogether([&] {
    stats_ = {};
    bool cleared = false;
    for (Camera* c : cameras)
      if (c->clearFlags == CameraClearFlags::SolidColor) {
        renderer_.clear(c->backgroundColor);
        cleared = true;
        break;
      }
    if (!cleared) renderer_.clear(Color::black());
    for (Camera* c : cameras) drawCamera(world, *c);
  });
  // Orders of cameras no longer drawn (gone, or disabled) are dropped.
  std::erase_if(orders_, [&](const auto& o) { return o->frame != frames_; });
}

void RenderSystem::drawDecodingTogether(const std::function<void()>& pass) {
  DrawList::Mark start = renderer_.draw().mark();
  sprites_.collectMisses(true);
  pass();
  sprites_.collectMisses(false);
  if (sprites_.pendingCount() == 0) return;
  sprites_.makePending(&renderer_.threads());
  renderer_.draw().rewind(start);
  pass();
}

void RenderSystem::drawCamera(World& world, Camera& camera) {
  Vec2 vmin, vmax;
  camera.viewBounds(vmin, vmax);
  DrawContext ctx{renderer_.draw(),
                  camera.worldToFrame(),
                  camera.pixelsPerUnit(),
                  catalog_,
                  sprites_,
                  text_,
                  vmin,
                  vmax};
  static std::atomic<uint64_t> lastPass{0};
  ctx.pass = ++lastPass;
  DrawOrder* order = nullptr;
  for (auto& o : orders_)
    if (o->camera == &camera) order = o.get();
  if (!order) {
    orders_.push_back(std::make_unique<DrawOrder>());
    order = orders_.back().get();
    order->camera = &camera;
  }
  order->frame = frames_;
  std::vector<DrawItem>& items = order->next;
  items.clear();
  for (Renderer2D* r : EnabledList<Renderer2D>::all()) {
    if (&r->world() != &world || r->isDestroyed() ||
        !inMask(camera.cullingMask, r->gameObject().layer()))
      continue;
    Vec2 lo, hi;
    if (r->cullBounds(ctx, lo, hi) && !overlaps(lo, hi, vmin, vmax)) {
      ++stats_.culled;
      continue;
    }
    items.push_back({r->layerIndex(), r->sortingOrder, r->transform().position().z,
                     r->enableSequence(), r, nullptr});
  }
  for (const ShatterFragment* f : ShatterFragment::enabled()) {
    if (&f->world() != &world || f->isDestroyed() ||
        !inMask(camera.cullingMask, f->gameObject().layer()))
      continue;
    int layer = sortingLayerIndex(f->sortingLayer);
    items.push_back({layer < 0 ? 1 : layer, f->sortingOrder, f->transform().position().z,
                     uint64_t(-1), nullptr, f});
  }
  // The sort is a function of the list as gathered: the same list (most frames of a scene)
  // keeps its order.
  if (!std::equal(items.begin(), items.end(), order->sortedFrom.begin(), order->sortedFrom.end(),
                  sameItem)) {
    order->sortedFrom.swap(items);
    order->sorted = order->sortedFrom;
    std::stable_sort(order->sorted.begin(), order->sorted.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                       if (a.layer != b.layer) return a.layer < b.layer;
                       if (a.order != b.order) return a.order < b.order;
                       if (a.z != b.z) return a.z > b.z;  // farther first
                       return a.sequence < b.sequence;
                     });
  }
  for (const DrawItem& item : order->sorted) {
    if (item.renderer)
      item.renderer->draw(ctx);
    else
      drawShatterFragment(ctx, *item.fragment);
    ++stats_.drawn;
  }
  drawPhysicsOverlay(ctx);
}

}  // namespace vt
