// A frame of the heaviest built slingshot level while every body moves, and the solver bot's
// speed against real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/store/store_access.h"
#include "src/core/global.h"
#include "src/sling/levels/level_layout.h"
#include "tools/sling_solver/level_player.h"

namespace {

using namespace vt;

void quietLogs() {
  setLogSink([](LogLevel, std::string_view, std::string_view) {});
}

// The level with the most pieces.
int heaviestLevel() {
  int best = 1;
  size_t most = 0;
  for (int level : sling::levels::levelNumbers(VT_DEFAULT_ASSET_DIR)) {
    size_t n = sling::levels::loadLevel(VT_DEFAULT_ASSET_DIR, level).pieces.size();
    if (n > most) most = n, best = level;
  }
  return best;
}

// Gives every dynamic body a push so the whole level is in motion.
void kickEverything(World& world, int round) {
  int i = 0;
  for (Rigidbody2D* body : world.findObjectsOfType<Rigidbody2D>()) {
    if (body->bodyType() != BodyType2D::Dynamic) continue;
    float s = float((i++ * 37 + round * 11) % 17) / 17.0f;
    body->setVelocity({4 * s - 2, 6 * s + 1});
    body->setAngularVelocity(90 * s);
  }
}

void BM_HeaviestLevelFrame(benchmark::State& state) {
  quietLogs();
  sling::bot::Sandbox sandbox;
  Global::tutorialDisplaye = true;
  int level = heaviestLevel();
  sandbox.player().load(level);
  sandbox.player().waitForBall();
  // The waiting balls are kinematic; let them fall with the rest.
  for (GameObject* ball : sandbox.engine().world().findGameObjectsWithTag("Bird"))
    if (auto* body = ball->getComponent<Rigidbody2D>()) body->setKinematic(false);
  int frame = 0, round = 0;
  for (auto _ : state) {
    if (frame++ % 25 == 0) kickEverything(sandbox.engine().world(), round++);
    sandbox.engine().tick(0.02);
  }
  state.SetLabel("LEVEL" + std::to_string(level));
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond);

// Simulated seconds per wall-clock second while the bot replays a two-throw solution.
void BM_BotReplay(benchmark::State& state) {
  quietLogs();
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    sling::bot::PlayResult r = sling::bot::playFresh(11, {{203.72f, 1.492f}, {221.83f, 1.318f}});
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += r.gameSeconds;
    benchmark::DoNotOptimize(r.cleared);
  }
  state.counters["realtime_factor"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_BotReplay)->Unit(benchmark::kMillisecond);

}  // namespace
