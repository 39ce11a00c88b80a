// The longest frame while a loading screen loads the heaviest level scene in the background:
// the loading screen keeps running and drawing at 1280 × 720 while the level's objects are
// built a slice per frame, up to and including the frame that switches to the level.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/store/store_access.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "src/core/scene_names.h"
#include "src/core/store_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Rig {
  Rig() {
    vt::app::registerAllTypes();
    engine.addSystem(std::make_unique<vt::InputSystem>(engine)).setScreenSize(1280, 720);
    engine.addSystem(std::make_unique<vt::PhysicsWorld>());
    engine.addSystem(std::make_unique<vt::TweenSystem>());
    engine.addSystem(std::make_unique<vt::RenderSystem>(engine.config().assetDir, 1280, 720));
    engine.addSystem(std::make_unique<vt::UiSystem>());
    vt::app::registerGeneratedScenes(engine);
  }
  vt::Engine engine{vt::EngineConfig{.assetDir = VT_BENCH_ASSET_DIR}};
};

double millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The game's background loads are the rope loading screens opening the level scenes; each
// is timed from the screen's first frame to the frame that switches to the level, inclusive.
void BM_BackgroundLoadLongestFrame(benchmark::State& state) {
  struct Screen {
    const char* screen;
    const char* level;
  };
  const Screen screens[] = {
      {vt::scene_names::kLoadingScreen, vt::scene_names::kRopeLevels1},
      {vt::scene_names::kLoadingScreenLevels1, vt::scene_names::kRopeLevels2},
      {vt::scene_names::kLoadingScreenLevels2, vt::scene_names::kRopeLevels3}};
  const Screen& s = screens[state.range(0)];
  auto previous = vt::setStore(vt::KeyValueStore::inMemory());
  Rig rig;
  vt::Engine& engine = rig.engine;
  // The first load of the run pays for making the level scene's document and for drawing its
  // sprites the first time; it is reported on its own.
  double longest = 0, switchFrame = 0, idle = 0, coldLongest = 0, coldSwitch = 0;
  int frames = 0;
  bool cold = true;
  size_t objects = 0;
  for (auto _ : state) {
    engine.scenes().loadScene(s.screen);
    engine.tick(1.0 / 60);  // the switch to the screen itself is not part of its load
    frames = 0;
    while (engine.scenes().activeSceneName() != s.level && frames < 600) {
      auto t0 = Clock::now();
      engine.tick(1.0 / 60);
      double ms = millis(Clock::now() - t0);
      bool switched = engine.scenes().activeSceneName() == s.level;
      double& worst = cold ? coldLongest : longest;
      double& worstSwitch = cold ? coldSwitch : switchFrame;
      worst = std::max(worst, ms);
      if (switched) worstSwitch = std::max(worstSwitch, ms);
      ++frames;
    }
    if (engine.scenes().activeSceneName() != s.level)
      state.SkipWithError("the load never switched");
    state.PauseTiming();
    objects = engine.world().liveObjectCount();
    // A frame of the level as it then runs, for comparison.
    for (int i = 0; i < 5; ++i) {
      auto t0 = Clock::now();
      engine.tick(1.0 / 60);
      idle = std::max(idle, millis(Clock::now() - t0));
    }
    state.ResumeTiming();
    cold = false;
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["switch_frame_ms"] = switchFrame;
  state.counters["first_load_longest_ms"] = coldLongest;
  state.counters["first_load_switch_ms"] = coldSwitch;
  state.counters["level_frame_ms"] = idle;
  state.counters["frames_on_screen"] = frames;
  state.SetLabel(std::string(s.level) + ", " + std::to_string(objects) + " objects");
  vt::setStore(std::move(previous));
}
BENCHMARK(BM_BackgroundLoadLongestFrame)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
