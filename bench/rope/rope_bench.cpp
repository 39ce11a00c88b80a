// The rope game headless: one frame of the heaviest level, the solver bot's simulation speed
// (game seconds per real second) on a whole stored solution, and opening a level scene.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "src/core/store_keys.h"
#include "src/rope/levels/level_layout.h"
#include "src/sling/levels/level_layout.h"
#include "tools/rope_solver/level_runner.h"
#include "tools/rope_solver/solutions.h"

namespace {

using namespace vt::rope;

// The level with the most hanging things, birds and blocks.
int heaviestLevel() {
  int best = 1;
  size_t most = 0;
  for (int number : levels::levelNumbers(VT_DEFAULT_ASSET_DIR)) {
    levels::LevelLayout s = levels::loadLevel(VT_DEFAULT_ASSET_DIR, number);
    size_t n = s.victims.size() * 3 + s.bottles.size() * 3 + s.birds.size() + s.blocks.size();
    if (n > most) most = n, best = s.number;
  }
  return best;
}

void BM_HeaviestLevelFrame(benchmark::State& state) {
  int level = heaviestLevel();
  solver::LevelRunner run(level);
  // Mid-round: one shot in flight, victims draining.
  run.shoot({35, 0.2f});
  for (auto _ : state) run.engine().tick(1.0 / 60);
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond);

// The bot playing a level's stored solution from a fresh run: opening the level, the shots
// and the play to the end, as a solver trial does. Argument 0 is the heaviest level.
void BM_BotSimulationSpeed(benchmark::State& state) {
  int level = state.range(0) == 0 ? heaviestLevel() : int(state.range(0));
  solver::Solutions stored =
      solver::loadSolutions(VT_DEFAULT_ASSET_DIR "/levels/rope/solutions.json");
  const std::vector<solver::Gesture>& shots = stored.at(level);
  double simulated = 0, real = 0;
  bool won = true;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    solver::Outcome o = solver::play(level, shots);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += o.gameSeconds;
    won = won && o.won;
  }
  if (!won) state.SkipWithError("the stored solution no longer wins");
  state.counters["x_real_time"] = simulated / real;
  state.SetLabel("level " + std::to_string(level) + ", its stored solution on a fresh run");
}
// 0: the level with the most in it (88); 29 and 86 cost the most per game second of all 90.
BENCHMARK(BM_BotSimulationSpeed)->Arg(0)->Arg(29)->Arg(86)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_OpenLevel(benchmark::State& state) {
  for (auto _ : state) {
    vt::rope::solver::LevelRunner run(int(state.range(0)));
    benchmark::DoNotOptimize(&run);
  }
}
BENCHMARK(BM_OpenLevel)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond);
}  // namespace

// Opening "AllLevelsNew_Gibbet 1": from its level and prefab files, as the game does now,
// against the document the level tables used to generate in code (kept in data/, built the
// same way from a cached copy). The files may cost at most 1.2 times the generated scene. The
// scene is expanded from the files again only after one of them changed; AfterAnEdit touches a
// level file before every open to show that cost.
namespace {
void openScene(benchmark::State& state, const std::string& scene, bool edit = false) {
  vt::setLogSink([](vt::LogLevel, std::string_view, std::string_view) {});
  vt::harness::HeadlessGame game;
  nlohmann::json generated;
  {
    std::ifstream in(VT_BENCH_DATA_DIR "/generated_gibbet_1.json");
    generated = nlohmann::json::parse(in);
  }
  game.engine().scenes().registerScene("Generated Gibbet 1", [&generated] { return generated; });
  vt::store_keys::myChoosenLvl.write(1);
  std::filesystem::path touched = VT_DEFAULT_ASSET_DIR "/levels/rope/001.json";
  auto written = std::filesystem::last_write_time(touched);
  int n = 0;
  for (auto _ : state) {
    if (edit) std::filesystem::last_write_time(touched, written + std::chrono::seconds(++n));
    if (!game.load(scene)) state.SkipWithError(game.error().c_str());
    game.tick(1.0 / 60);
  }
  if (edit) std::filesystem::last_write_time(touched, written);
}
void BM_OpenRopeSceneFromFiles(benchmark::State& state) {
  openScene(state, "AllLevelsNew_Gibbet 1");
}
void BM_OpenRopeSceneGenerated(benchmark::State& state) {
  openScene(state, "Generated Gibbet 1");
}
void BM_OpenRopeSceneAfterAnEdit(benchmark::State& state) {
  openScene(state, "AllLevelsNew_Gibbet 1", true);
}
BENCHMARK(BM_OpenRopeSceneFromFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRopeSceneAfterAnEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRopeSceneGenerated)->Unit(benchmark::kMillisecond);
}  // namespace

// Reading data files as a designer's edit makes the game do: one level file of each game (the
// largest) into its layout, and the largest prefab file parsed again after a change.
namespace {
void BM_ReadRopeLevelFile(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(vt::rope::levels::loadLevel(VT_DEFAULT_ASSET_DIR, 75));
}
void BM_ReadSlingLevelFile(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(vt::sling::levels::loadLevel(VT_DEFAULT_ASSET_DIR, 1));
}
void BM_LoadPrefabFileAfterAnEdit(benchmark::State& state) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vt-bench-prefabs-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "rope");
  std::filesystem::copy_file(VT_DEFAULT_ASSET_DIR "/prefabs/rope/LevelScreens.json",
                             dir / "rope" / "LevelScreens.json",
                             std::filesystem::copy_options::overwrite_existing);
  auto written = std::filesystem::last_write_time(dir / "rope" / "LevelScreens.json");
  int n = 0;
  for (auto _ : state) {
    std::filesystem::last_write_time(dir / "rope" / "LevelScreens.json",
                                     written + std::chrono::seconds(++n));
    vt::PrefabLibrary prefabs(dir);
    std::string error;
    if (!prefabs.find("rope/LevelScreens", error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(dir);
  state.SetLabel("prefabs/rope/LevelScreens.json, 70 KB");
}
BENCHMARK(BM_ReadRopeLevelFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSlingLevelFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPrefabFileAfterAnEdit)->Unit(benchmark::kMicrosecond);
}  // namespace
