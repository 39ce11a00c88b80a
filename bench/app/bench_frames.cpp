// Hitches: the worst frame of a scripted play through the hub, a rope level and a slingshot
// level, drawn headless at 1920 × 1080 with the whole game, each scene opened by a plain load
// with its first frame counted (target: no frame over 25 ms after the very first; with window
// loads, the frame that asks for a scene included), and the 95th percentile of all frames and
// of each scene's after its first (target on two cores: under 8 ms); resident memory after
// each scene (target: under 120 MB).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/memory_policy.h"
#include "app/register_all.h"
#include "app/store_system.h"
#include "engine/audio/components/audio_system.h"
#include "engine/audio/silent_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_access.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/platform.h"

namespace {

using namespace vt;

// Resident memory of this process now, from /proc (0 where there is none).
double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

constexpr int kWidth = 1920, kHeight = 1080;

struct Step {
  const char* scene;
  int frames;
  bool drag;  // a press, a pull to the lower left and a release half way through
};
constexpr Step kPlay[] = {
    {"AllGamesMainScene", 120, false},
    {"AllLevelsNew_Gibbet 1", 240, true},
    {"LEVEL1", 240, true},
};

// Frame times and memory of one play.
struct PlayFigures {
  std::map<std::string, double> worst, first, resident, sprites, load;
  std::map<std::string, std::vector<double>> frames;  // per scene, after its first frame
  std::vector<double> all;
};

double percentile95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * 95 / 100];
}

// The game as the app sets it up, headless at 1920 × 1080, sprites kept in `disk` (may be empty).
struct Game {
  explicit Game(const std::filesystem::path& disk) {
    setStore(KeyValueStore::inMemory());
    std::string error;
    platform = Platform::open({.headless = true, .width = kWidth, .height = kHeight}, error);
    platform->attach(engine, RenderSettings{.spriteDiskCache = disk, .backgroundDecoding = true});
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.addSystem(std::make_unique<TweenSystem>());
    engine.addSystem(std::make_unique<AudioSystem>(std::make_unique<audio::SilentDevice>()));
    engine.addSystem(std::make_unique<app::StoreSystem>());
    app::registerGeneratedScenes(engine);
  }
  ~Game() {
    engine.shutdown();
    setStore(nullptr);
  }
  std::unique_ptr<Platform> platform;
  Engine engine{EngineConfig{.assetDir = VT_BENCH_ASSET_DIR, .fixedDeltaTime = 0.02f}};
};

// With `waits`, scene changes go as in a player's window: the load is asked for inside a frame
// and counted in it, and the old scene keeps drawing until the new one's sprites are made.
bool play(const std::filesystem::path& disk, bool waits, PlayFigures& out) {
  Game game(disk);
  Engine& engine = game.engine;
  engine.scenes().plainLoadsWaitUntilReady = waits;
  auto& render = *engine.system<RenderSystem>();
  auto& input = *engine.system<InputSystem>();
  auto timedFrame = [&](auto&& before) {
    auto start = std::chrono::steady_clock::now();
    before();
    engine.tick(1.0 / 60);
    render.renderer().flush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  for (const Step& step : kPlay) {
    bool later = &step != &kPlay[0];
    if (waits && later) {
      bool opened = true;
      double asking = timedFrame([&] { opened = engine.scenes().loadScene(step.scene); });
      if (!opened) return false;
      out.load[step.scene] = std::max(out.load[step.scene], asking);
      out.all.push_back(asking);
      out.worst[step.scene] = std::max(out.worst[step.scene], asking);
      // The old scene's frames until the switch; a load that never switches is a failure.
      for (int frame = 0; engine.scenes().activeSceneName() != step.scene; ++frame) {
        if (frame > 600) return false;
        double ms = timedFrame([] {});
        out.all.push_back(ms);
        out.worst[step.scene] = std::max(out.worst[step.scene], ms);
      }
    } else {
      auto asked = std::chrono::steady_clock::now();
      if (!engine.scenes().loadScene(step.scene)) return false;
      // The load builds the scene and rasterises its sprites: in a game it falls in the frame
      // that asks for it (or behind a loading screen), so it is shown apart.
      out.load[step.scene] = std::max(
          out.load[step.scene],
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
              .count());
    }
    for (int frame = 0; frame < step.frames; ++frame) {
      if (step.drag) {
        int at = frame - step.frames / 2;
        float x = kWidth * 0.5f - float(std::clamp(at, 0, 20)) * 12,
              y = kHeight * 0.5f - float(std::clamp(at, 0, 20)) * 6;
        if (at == 0) input.injectPointer(PointerAction::Down, x, y);
        if (at > 0 && at < 20) input.injectPointer(PointerAction::Move, x, y);
        if (at == 20) input.injectPointer(PointerAction::Up, x, y);
      }
      double ms = timedFrame([] {});
      out.all.push_back(ms);
      if (frame > 0) out.frames[step.scene].push_back(ms);
      if (frame == 0) out.first[step.scene] = std::max(out.first[step.scene], ms);
      // The very first frame of the run (process start) is the start-up figure, not a hitch.
      if (&step != &kPlay[0] || frame > 0)
        out.worst[step.scene] = std::max(out.worst[step.scene], ms);
    }
    out.resident[step.scene] = std::max(out.resident[step.scene], residentMegabytes());
    out.sprites[step.scene] =
        std::max(out.sprites[step.scene], double(render.sprites().bytes()) / (1024.0 * 1024.0));
  }
  return true;
}

// First argument 1: with rasterised sprites kept on disk by an earlier play, as from the second
// start of the game on; 0: everything rasterised during the play. Second argument 1: scene
// changes as in a player's window (the load counted in the frame that asks, the switch waiting
// for the sprites); 0: loads apart from the frames.
void BM_WorstFrameOfScriptedPlay(benchmark::State& state) {
  setLogSink([](LogLevel, std::string_view, std::string_view) {});
  app::registerAllTypes();
  app::returnFreedMemory();
  std::filesystem::path disk;
  PlayFigures figures;
  if (state.range(0)) {
    disk =
        std::filesystem::temp_directory_path() / ("vt-bench-sprites-" + std::to_string(getpid()));
    PlayFigures ignored;
    play(disk, false, ignored);  // fills it
  }
  for (auto _ : state)
    if (!play(disk, state.range(1) != 0, figures))
      return state.SkipWithError("a scene did not open");
  if (!disk.empty()) std::filesystem::remove_all(disk);
  std::sort(figures.all.begin(), figures.all.end());
  for (const Step& step : kPlay) {
    std::string name = step.scene;
    std::replace(name.begin(), name.end(), ' ', '_');
    state.counters["worst_ms_" + name] = figures.worst[step.scene];
    state.counters["first_ms_" + name] = figures.first[step.scene];
    state.counters["load_ms_" + name] = figures.load[step.scene];
    state.counters["rss_mb_" + name] = figures.resident[step.scene];
    state.counters["sprite_cache_mb_" + name] = figures.sprites[step.scene];
    state.counters["p95_ms_" + name] = percentile95(figures.frames[step.scene]);
  }
  if (!figures.all.empty()) state.counters["p95_ms"] = figures.all[figures.all.size() * 95 / 100];
}
BENCHMARK(BM_WorstFrameOfScriptedPlay)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Memory over a long play: the slingshot level drawn for `range(0)` frames with a throw every
// five seconds; resident memory after the first thousand frames and at the end should match.
void BM_ResidentMemoryOverManyFrames(benchmark::State& state) {
  setLogSink([](LogLevel, std::string_view, std::string_view) {});
  app::registerAllTypes();
  app::returnFreedMemory();
  for (auto _ : state) {
    Game game({});
    Engine& engine = game.engine;
    auto& render = *engine.system<RenderSystem>();
    auto& input = *engine.system<InputSystem>();
    if (!engine.scenes().loadScene("LEVEL1")) return state.SkipWithError("cannot open LEVEL1");
    double early = 0;
    for (long frame = 0; frame < state.range(0); ++frame) {
      int at = int(frame % 300) - 100;
      float x = kWidth * 0.25f - float(std::clamp(at, 0, 20)) * 8,
            y = kHeight * 0.4f - float(std::clamp(at, 0, 20)) * 4;
      if (at == 0) input.injectPointer(PointerAction::Down, x, y);
      if (at > 0 && at < 20) input.injectPointer(PointerAction::Move, x, y);
      if (at == 20) input.injectPointer(PointerAction::Up, x, y);
      if (frame % 900 == 899) engine.scenes().loadScene("LEVEL1");  // replay now and then
      engine.tick(1.0 / 60);
      render.renderer().flush();
      if (frame == 1000) early = residentMegabytes();
    }
    state.counters["rss_mb_at_1000"] = early;
    state.counters["rss_mb_at_end"] = residentMegabytes();
  }
}
BENCHMARK(BM_ResidentMemoryOverManyFrames)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
