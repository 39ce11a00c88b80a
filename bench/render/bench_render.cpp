// Software rendering speed: a frame of 2,000 sprites at 1280 × 720 (target on one core: within
// 40 × BM_FrameCopy), and a UI screen of panels, buttons and texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/render/span_kernels.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace vt {
namespace {

// Game art when the art set is there, else the test fixtures.
struct ArtChoice {
  std::string assets;
  std::vector<std::string> sprites;
};

ArtChoice chooseArt() {
  ArtChoice game{VT_BENCH_ASSET_DIR,
                 {"sling/bottle_green", "sling/bottle_brown", "sling/ball_red", "sling/brick_wood",
                  "rope/crate_wood", "rope/bottle_blue", "rope/arrow", "rope/bird_fly_1"}};
  SpriteCatalog& catalog = SpriteCatalog::forAssetDir(game.assets);
  bool all = true;
  for (const auto& s : game.sprites) all = all && catalog.find(s);
  if (all) return game;
  return {VT_BENCH_FIXTURE_DIR,
          {"test/red_square", "test/left_green_right_blue", "test/pivot_bottom"}};
}

struct SpriteScene {
  SpriteScene(int count, float rotatedShare, float tintedShare, int threads = -1) {
    registerRenderTypes();
    ArtChoice art = chooseArt();
    engine = std::make_unique<Engine>(EngineConfig{.assetDir = art.assets});
    render = &engine->addSystem(std::make_unique<RenderSystem>(
        art.assets, 1280, 720, RenderSettings{.rasterThreads = threads}));
    GameObject& cam = engine->world().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographicSize = 5;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> x(-8.9f, 8.9f), y(-5, 5), unit(0, 1), scale(0.6f, 1.1f);
    for (int i = 0; i < count; ++i) {
      GameObject& o = engine->world().createObject("Sprite");
      o.transform().setPosition({x(rng), y(rng), 0});
      float s = scale(rng);
      o.transform().setLocalScale({s, s, 1});
      if (unit(rng) < rotatedShare) o.transform().setLocalEulerAngles({0, 0, unit(rng) * 360});
      auto& r = o.addComponent<SpriteRenderer>();
      r.sprite = art.sprites[size_t(i) % art.sprites.size()];
      r.sortingOrder = i % 7;
      if (unit(rng) < tintedShare) r.color = {1, 0.8f, 0.8f, 1};
    }
    engine->tick(1.0 / 60);  // rasterise every sprite once
  }
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
};

void BM_Sprites(benchmark::State& state, float rotated, float tinted, int threads = -1,
                bool culling = true) {
  SpriteScene scene(int(state.range(0)), rotated, tinted, threads);
  scene.render->renderer().setCulling(culling);
  for (auto _ : state) {
    scene.render->drawWorld(scene.engine->world());
    scene.render->renderer().flush();  // the pixels, as present() or a screenshot gets them
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = scene.render->lastFrameStats().drawn;
  state.counters["sprite_kb"] = double(scene.render->sprites().bytes()) / 1024.0;
  state.counters["sprites"] = double(scene.render->sprites().entryCount());
}

// Recording alone (culling, sorting, cache lookups, the commands), without drawing the pixels:
// the scene's share of the frame, on one core.
void BM_RecordSprites2000Mixed(benchmark::State& state) {
  SpriteScene scene(int(state.range(0)), 0.33f, 0.2f, 0);
  for (auto _ : state) scene.render->drawWorld(scene.engine->world());
  scene.render->renderer().flush();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordSprites2000Mixed)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A game-like mix: a third of the sprites turned, a fifth tinted.
void BM_Sprites2000Mixed(benchmark::State& state) {
  BM_Sprites(state, 0.33f, 0.2f);
}
void BM_Sprites2000Upright(benchmark::State& state) {
  BM_Sprites(state, 0, 0);
}
void BM_Sprites2000AllTurnedAndTinted(benchmark::State& state) {
  BM_Sprites(state, 1, 1);
}
// The same on one core, to show what the helper threads add.
void BM_Sprites2000MixedOneThread(benchmark::State& state) {
  BM_Sprites(state, 0.33f, 0.2f, 0);
}
// What the vector loops and the skipping of covered parts each bring, on one core.
void BM_Sprites2000MixedOneThreadPlainLoops(benchmark::State& state) {
  SimdLevel best = bestSimdLevel();
  setSimdLevel(SimdLevel::Scalar);
  BM_Sprites(state, 0.33f, 0.2f, 0);
  setSimdLevel(best);
}
void BM_Sprites2000MixedOneThreadNoCulling(benchmark::State& state) {
  BM_Sprites(state, 0.33f, 0.2f, 0, false);
}
BENCHMARK(BM_Sprites2000Mixed)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000MixedOneThread)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000MixedOneThreadPlainLoops)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sprites2000MixedOneThreadNoCulling)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sprites2000Upright)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000AllTurnedAndTinted)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The memory floor: one plain copy of a 1280 × 720 frame, the cost of touching every pixel
// once. The one-thread sprite frame is measured against it.
void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(1280) * 720, 0xFF336699u), to(from.size());
  for (auto _ : state) {
    std::copy(from.begin(), from.end(), to.begin());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole frame (engine tick with its render step) of the mixed scene.
void BM_Sprites2000FullFrame(benchmark::State& state) {
  SpriteScene scene(2000, 0.33f, 0.2f);
  for (auto _ : state) {
    scene.engine->tick(1.0 / 60);
    scene.render->renderer().flush();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Sprites2000FullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A menu screen: a full-screen image, 40 buttons with labels, a few long texts.
void BM_UiScreen(benchmark::State& state) {
  registerRenderTypes();
  registerUiTypes();
  ArtChoice art = chooseArt();
  Engine engine{EngineConfig{.assetDir = art.assets}};
  auto& render = engine.addSystem(std::make_unique<RenderSystem>(art.assets, 1280, 720));
  GameObject& canvasObject = engine.world().createObject("Canvas");
  canvasObject.addComponent<Canvas>();
  auto element = [&](GameObject* parent, Vec2 at, Vec2 size) -> GameObject& {
    GameObject& o = engine.world().createObject("E", parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
  };
  element(&canvasObject, {0, 0}, {1920, 1080}).addComponent<Image>().color = {0.2f, 0.3f, 0.5f, 1};
  for (int i = 0; i < 40; ++i) {
    GameObject& b = element(
        &canvasObject, {-800 + 200.0f * float(i % 9), -400 + 180.0f * float(i / 9)}, {180, 120});
    b.addComponent<Image>().sprite = art.sprites[size_t(i) % art.sprites.size()];
    GameObject& label = element(&b, {0, 0}, {180, 120});
    auto& t = label.addComponent<Text>();
    t.text = "Level " + std::to_string(i + 1);
    t.fontSize = 36;
    t.alignment = TextAnchor::MiddleCenter;
  }
  for (int i = 0; i < 3; ++i) {
    auto& t = element(&canvasObject, {0, 420 - 80.0f * float(i)}, {1600, 80}).addComponent<Text>();
    t.text =
        "A longer line of interface text that wraps inside its box, number " + std::to_string(i);
    t.fontSize = 40;
  }
  engine.tick(1.0 / 60);
  UiSystem::draw(engine.world(), render);
  for (auto _ : state) {
    render.renderer().clear(Color::black());
    UiSystem::draw(engine.world(), render);
    render.renderer().flush();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UiScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vt
