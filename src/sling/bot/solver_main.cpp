// Solves the built slingshot levels and prints their pull sequences (as the replay test
// stores them) and the difficulty table.
//   sling_solver [--samples N] [--seed S] [LEVEL...]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/register_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/tween/register_types.h"
#include "engine/tween/tween_system.h"
#include "src/core/register_types.h"
#include "src/sling/bot/solver.h"
#include "src/sling/levels/level_table.h"
#include "src/sling/register_types.h"
#include "src/text/register_types.h"

int main(int argc, char** argv) {
  using namespace vt;
  sling::bot::SolveOptions options;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--samples") && i + 1 < argc)
      options.samplesPerThrow = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
      options.seed = uint32_t(std::atoi(argv[++i]));
    else
      levels.push_back(std::atoi(argv[i]));
  }
  if (levels.empty())
    for (const auto& spec : sling::levels::forestLevels()) levels.push_back(spec.level);
  setLogSink([](LogLevel level, std::string_view module, std::string_view message) {
    if (level == LogLevel::Error)
      std::fprintf(stderr, "%.*s: %.*s\n", int(module.size()), module.data(), int(message.size()),
                   message.data());
  });
  registerCoreGameTypes();
  text::registerTextTypes();
  registerPhysicsTypes();
  registerInputTypes();
  registerTweenTypes();
  sling::registerSlingTypes();
  Engine engine;
  auto& input = engine.addSystem(std::make_unique<InputSystem>(engine));
  engine.addSystem(std::make_unique<PhysicsWorld>());
  engine.addSystem(std::make_unique<TweenSystem>());
  sling::registerSlingScenes(engine);
  sling::bot::LevelPlayer player(engine, input);
  std::printf("level  cleared  stars  first-pull clear share  first-pull hit share  replays\n");
  std::vector<sling::bot::Solution> solutions;
  for (int level : levels) {
    const auto* spec = sling::levels::findLevel(level);
    if (!spec) continue;
    auto s = sling::bot::solveLevel(player, level, spec->balls, options);
    std::printf("%5d  %7s  %5d  %22.2f  %20.2f  %7d\n", level, s.cleared ? "yes" : "no", s.stars,
                s.clearShare, s.hitShare, s.replays);
    std::fflush(stdout);
    solutions.push_back(s);
  }
  for (const auto& s : solutions) {
    std::printf("    {%d, %d, {", s.level, s.stars);
    for (size_t i = 0; i < s.pulls.size(); ++i)
      std::printf("%s{%.2ff, %.3ff}", i ? ", " : "", s.pulls[i].angle, s.pulls[i].distance);
    std::printf("}},\n");
  }
  return 0;
}
