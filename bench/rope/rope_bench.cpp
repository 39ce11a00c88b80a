// The rope game headless: one frame of the heaviest built level, and the solver bot's
// simulation speed (game seconds per real second) on a whole stored solution.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/engine.h"
#include "src/rope/levels/level_layout.h"
#include "tools/rope_solver/level_runner.h"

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

void BM_BotSimulationSpeed(benchmark::State& state) {
  int level = heaviestLevel();
  std::vector<solver::Gesture> shots{{52.5f, 0.13f}, {35, 0.2f}};
  double simulated = 0, real = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    solver::Outcome o = solver::play(level, shots);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += o.gameSeconds;
  }
  state.counters["x_real_time"] = simulated / real;
  state.SetLabel("level " + std::to_string(level) + ", a fresh run per play");
}
BENCHMARK(BM_BotSimulationSpeed)->Unit(benchmark::kMillisecond);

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
