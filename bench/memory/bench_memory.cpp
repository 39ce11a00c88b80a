// Resident memory of the whole game headless at 1920 × 1080 (target: under 120 MB in every
// scene, flat over a long play).
//
// BM_ResidentMemoryPerScene: one process tours every scene the game names and every slingshot
// level file, each drawn for a few seconds with a drag through the middle of the screen;
// the peak per kind of scene, sampled every frame, and what held memory at the highest ones.
// VT_MEMORY_SCENES=NAME,NAME,... tours only those scenes (one scene alone: its own figure);
// VT_MEMORY_EVERY=1 prints every scene's figures, not only the highest. Sound is silent here,
// so no clip's samples are made; `sound_bank_mb` is what they all take once made, the most a
// run with sound adds.
//
// BM_ResidentMemoryOverLongPlay: the monkey plays from the hub for range(0) frames (scenes
// opened and left, levels played, objects made and destroyed); one frame in kDrawEvery is
// drawn, so the renderer's caches live and are let go as in play. Resident memory every
// range(0) / 20 frames; the first sample is after the caches have filled.
// VT_MEMORY_LONG_PLAY_FRAMES=N plays N frames instead (a shorter check; `frames` reports it).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/memory_policy.h"
#include "app/monkey.h"
#include "app/register_all.h"
#include "app/script_driver.h"
#include "app/service_setup.h"
#include "app/store_system.h"
#include "engine/audio/components/audio_system.h"
#include "engine/audio/silent_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random_stream.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_access.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/platform.h"
#include "src/core/scene_names.h"

namespace {

using namespace vt;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kFrameStep = 1.0 / 60;
constexpr long kDrawEvery = 100;

double megabytes(long pages) {
  return double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident memory of this process now, from /proc (0 where there is none).
double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return megabytes(resident);
}

// The game as the app sets it up headless: drawing, physics, tweens, silent sound, the store,
// the test services (no host is asked), every generated scene.
struct Game {
  explicit Game(bool drawFrames) {
    setStore(KeyValueStore::inMemory());
    RandomStream::seedAll(1);
    std::string error;
    platform = Platform::open({.headless = true, .width = kWidth, .height = kHeight}, error);
    if (!platform) throw std::runtime_error("cannot open a headless frame: " + error);
    platform->attach(engine, RenderSettings{.drawFrames = drawFrames});
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.addSystem(std::make_unique<TweenSystem>());
    auto& audio =
        engine.addSystem(std::make_unique<AudioSystem>(std::make_unique<audio::SilentDevice>()));
    if (!audio.loadClipNames(
            std::filesystem::path(VT_BENCH_ASSET_DIR) / "sounds" / "clip_names.json", error))
      throw std::runtime_error(error);
    engine.addSystem(std::make_unique<app::StoreSystem>());
    engine.addSystem(std::make_unique<app::FreedMemoryReturner>());
    app::installServices(engine, app::Settings{}, app::ServiceChoice{"none", "test"});
    app::registerGeneratedScenes(engine);
  }
  ~Game() {
    engine.shutdown();
    setStore(nullptr);
  }
  std::unique_ptr<Platform> platform;
  Engine engine{EngineConfig{.assetDir = VT_BENCH_ASSET_DIR, .fixedDeltaTime = 0.02f}};
};

void quietLog() {
  setLogSink([](LogLevel, std::string_view, std::string_view) {});
}

// The kind of scene a name is, for the report.
std::string kindOf(std::string_view scene) {
  namespace n = scene_names;
  if (scene == n::kHub) return "hub";
  if (scene == n::kInterstitialAd || scene == n::kRopeAdView) return "ads";
  if (scene.starts_with("AllLevelsNew_Gibbet")) return "rope_levels";
  if (scene.starts_with("loading") || scene == n::kLoadScreenToMenu) return "loading_screens";
  if (scene == n::kRopeSplash || scene == n::kRopeMenu || scene == n::kRopeTutorial)
    return "rope_menus";
  if (scene == n::kSlingMenu || scene == n::kSlingLevelSelect || scene == n::kSlingTutorial)
    return "sling_menus";
  return "sling_levels";  // LEVELn and the many-level scene
}

// Every scene of the name table, then every slingshot level file's scene; each rope level
// scene once at its first level and once at its last.
struct Visit {
  std::string scene;
  int ropeLevel = 0;  // the store's chosen rope level; 0: untouched
};
std::vector<Visit> tour() {
  std::vector<Visit> visits;
  if (const char* only = std::getenv("VT_MEMORY_SCENES")) {
    std::string names = only;
    for (size_t at = 0; at <= names.size();) {
      size_t end = std::min(names.find(',', at), names.size());
      if (end > at) visits.push_back({names.substr(at, end - at)});
      at = end + 1;
    }
    return visits;
  }
  for (std::string_view name : scene_names::kAll) {
    std::string scene(name);
    if (scene.starts_with("AllLevelsNew_Gibbet")) {
      int first = 1 + 30 * (scene.back() - '1');
      visits.push_back({scene, first});
      visits.push_back({scene, first + 29});
    } else {
      visits.push_back({scene});
    }
  }
  std::vector<int> levels;
  for (const auto& f : std::filesystem::directory_iterator(
           std::filesystem::path(VT_BENCH_ASSET_DIR) / "levels" / "sling")) {
    std::string stem = f.path().stem().string();
    if (f.path().extension() == ".json" && !stem.empty() &&
        std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
      levels.push_back(std::stoi(stem));
  }
  std::sort(levels.begin(), levels.end());
  for (int level : levels)
    visits.push_back({std::string(scene_names::kSlingLevelPrefix) + std::to_string(level)});
  return visits;
}

void BM_ResidentMemoryPerScene(benchmark::State& state) {
  quietLog();
  app::registerAllTypes();
  app::returnFreedMemory();  // as the game starts
  const int frames = int(state.range(0));
  std::map<std::string, double> peakOfKind;
  // A scene's highest sample: resident, sprite and text caches, the heap in use.
  struct Peak {
    double resident = 0, sprites = 0, text = 0, heap = 0;
    std::string scene;
    bool operator<(const Peak& o) const { return resident < o.resident; }
  };
  std::vector<Peak> peaks;
  double spritesAtPeak = 0, peak = 0;
  for (auto _ : state) {
    Game game(true);
    Engine& engine = game.engine;
    auto& render = *engine.system<RenderSystem>();
    auto& input = *engine.system<InputSystem>();
    double soundBytes = 0;
    for (const auto& [name, clip] : engine.system<AudioSystem>()->clips())
      soundBytes += double(clip->frameCount()) * clip->channels() * sizeof(int16_t);
    state.counters["sound_bank_mb"] = soundBytes / (1024.0 * 1024.0);
    for (const Visit& visit : tour()) {
      if (visit.ropeLevel) store().setInt("mychoosenlvl", visit.ropeLevel);
      if (!engine.scenes().loadScene(visit.scene))
        return state.SkipWithError(
            ("cannot open " + visit.scene + ": " + engine.scenes().lastError()).c_str());
      Peak scenePeak;
      for (int frame = 0; frame < frames; ++frame) {
        // A press at the middle, a pull to the lower left and a release, half way through.
        int at = frame - frames / 2;
        float x = kWidth * 0.5f - float(std::clamp(at, 0, 20)) * 12,
              y = kHeight * 0.5f - float(std::clamp(at, 0, 20)) * 6;
        if (at == 0) input.injectPointer(PointerAction::Down, x, y);
        if (at > 0 && at < 20) input.injectPointer(PointerAction::Move, x, y);
        if (at == 20) input.injectPointer(PointerAction::Up, x, y);
        engine.tick(kFrameStep);
        render.renderer().flush();
        double now = residentMegabytes();
        if (now > peak) spritesAtPeak = double(render.sprites().bytes()) / (1024.0 * 1024.0);
        peak = std::max(peak, now);
        if (now > scenePeak.resident) {
          struct mallinfo2 heap = mallinfo2();
          scenePeak = {now,
                       double(render.sprites().bytes()) / (1024.0 * 1024.0),
                       double(render.text().bytes()) / (1024.0 * 1024.0),
                       double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0),
                       {}};
        }
      }
      scenePeak.scene = visit.scene;
      if (visit.ropeLevel) scenePeak.scene += " level " + std::to_string(visit.ropeLevel);
      peaks.push_back(scenePeak);
      if (std::getenv("VT_MEMORY_EVERY"))
        std::cerr << fmt::format("{:6.1f} {:5.1f} {:5.1f} {:6.1f}  {}\n", scenePeak.resident,
                                 scenePeak.sprites, scenePeak.text, scenePeak.heap,
                                 scenePeak.scene);
      double& ofKind = peakOfKind[kindOf(visit.scene)];
      ofKind = std::max(ofKind, scenePeak.resident);
    }
  }
  std::sort(peaks.rbegin(), peaks.rend());
  std::cerr << "highest resident memory per scene (MB: resident, sprite cache, text cache, "
               "heap in use):\n";
  for (size_t i = 0; i < std::min<size_t>(8, peaks.size()); ++i)
    std::cerr << fmt::format("  {:6.1f} {:5.1f} {:5.1f} {:6.1f}  {}\n", peaks[i].resident,
                             peaks[i].sprites, peaks[i].text, peaks[i].heap, peaks[i].scene);
  for (const auto& [kind, mb] : peakOfKind) state.counters["peak_mb_" + kind] = mb;
  state.counters["peak_mb"] = peak;
  state.counters["sprite_cache_mb_at_peak"] = spritesAtPeak;
  state.counters["scenes"] = double(peaks.size());
}
BENCHMARK(BM_ResidentMemoryPerScene)->Arg(240)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ResidentMemoryOverLongPlay(benchmark::State& state) {
  quietLog();
  app::registerAllTypes();
  app::returnFreedMemory();
  long total = state.range(0);
  if (const char* frames = std::getenv("VT_MEMORY_LONG_PLAY_FRAMES")) {
    char* end = nullptr;
    total = std::strtol(frames, &end, 10);
    if (end == frames || *end || total < 20 || total > 100'000'000)
      return state.SkipWithError(
          fmt::format("VT_MEMORY_LONG_PLAY_FRAMES={}: give 20 to 100000000 frames", frames)
              .c_str());
  }
  const long sampleEvery = std::max(1L, total / 20);
  for (auto _ : state) {
    Game game(false);
    Engine& engine = game.engine;
    auto& render = *engine.system<RenderSystem>();
    std::vector<double> samples;
    long frames = 0;
    auto step = [&] {
      engine.tick(kFrameStep);
      if (++frames % kDrawEvery == 0) {
        render.drawWorld(engine.world());
        render.renderer().flush();
      }
      if (frames % sampleEvery == 0) {
        samples.push_back(residentMegabytes());
        std::cerr << "frame " << frames << ": " << samples.back() << " MB\n";
      }
    };
    std::ostringstream quiet;
    app::ScriptDriver driver(engine, kFrameStep, nullptr, quiet, step);
    auto command = [&](const std::vector<std::string>& words) {
      std::string error;
      quiet.str({});
      if (driver.execute(words, error)) return true;
      std::cerr << "monkey: " << words[0] << ": " << error << "\n";
      return false;
    };
    if (!engine.scenes().loadScene(scene_names::kHub))
      return state.SkipWithError("cannot open the hub");
    step();
    // One monkey after another (each from its own seed) until the frames are played.
    double events = 0, sceneVisits = 0;
    std::set<std::string> scenes;
    for (uint64_t seed = 1; frames < total; ++seed) {
      app::Monkey monkey(
          engine, app::MonkeyConfig{.events = 1'000'000'000, .seed = seed, .frameStep = kFrameStep},
          step, command, [&] { return frames >= total; });
      app::MonkeyOutcome outcome = monkey.run();
      events += outcome.summary.value("events", 0.0);
      for (const auto& [scene, visits] : outcome.summary["scenes"].items()) {
        scenes.insert(scene);
        sceneVisits += visits.get<double>();
      }
      if (!outcome.ok && frames < total) {
        std::cerr << outcome.summary.dump() << "\n";
        return state.SkipWithError("the monkey found a fault (summary above)");
      }
    }
    if (samples.size() < 2) return state.SkipWithError("too few frames to sample");
    const double first = samples.front();
    const double highest = *std::max_element(samples.begin(), samples.end());
    state.counters["rss_mb_first_sample"] = first;
    state.counters["rss_mb_last_sample"] = samples.back();
    state.counters["rss_mb_highest"] = highest;
    // Growth: the second half's highest sample against the first half's.
    size_t half = samples.size() / 2;
    state.counters["rss_mb_growth_second_half"] =
        *std::max_element(samples.begin() + long(half), samples.end()) -
        *std::max_element(samples.begin(), samples.begin() + long(half));
    state.counters["frames"] = double(frames);
    state.counters["events"] = events;
    state.counters["scene_visits"] = sceneVisits;
    state.counters["scenes"] = double(scenes.size());
  }
}
BENCHMARK(BM_ResidentMemoryOverLongPlay)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
