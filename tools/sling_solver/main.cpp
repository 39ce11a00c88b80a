// sling_solver: finds a pull sequence that clears each slingshot level file and stores it in
// the solutions file, rewriting only the levels asked for.
//   sling_solver [--levels 1,2,...] [--out FILE] [--samples N] [--seed S] [--robust]
// Prints the difficulty table: whether the level was cleared, its stars, and how many of the
// sampled first pulls cleared it or hit a bottle.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/sling/levels/level_layout.h"
#include "tools/sling_solver/solver.h"

int main(int argc, char** argv) {
  using namespace vt;
  CLI::App app{"Finds and stores pull sequences that clear the slingshot levels"};
  sling::bot::SolveOptions options;
  std::vector<int> only;
  std::string out = VT_DEFAULT_ASSET_DIR "/levels/sling/solutions.json";
  app.add_option("--levels", only, "levels to solve (default: every level file)")->delimiter(',');
  app.add_option("--out", out, "solutions file to update");
  app.add_option("--samples", options.samplesPerThrow, "pulls sampled per throw");
  app.add_option("--seed", options.seed, "first search seed");
  app.add_flag("--robust", options.requireRobust, "accept only clears that survive small nudges");
  CLI11_PARSE(app, argc, argv);

  setLogSink([](LogLevel level, std::string_view module, std::string_view message) {
    if (level == LogLevel::Error)
      std::fprintf(stderr, "%.*s: %.*s\n", int(module.size()), module.data(), int(message.size()),
                   message.data());
  });
  levels::SolutionTable solutions;
  try {
    if (std::filesystem::exists(out)) solutions = levels::readSolutions(out, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sling_solver: %s\n", e.what());
    return 1;
  }
  std::vector<int> levels = only.empty() ? sling::levels::levelNumbers(VT_DEFAULT_ASSET_DIR) : only;
  int unsolved = 0;
  std::printf("level  cleared  stars  first-pull clear share  first-pull hit share  replays\n");
  for (int level : levels) {
    int balls = 0;
    try {
      balls = sling::levels::loadLevel(VT_DEFAULT_ASSET_DIR, level).balls;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sling_solver: %s\n", e.what());
      ++unsolved;
      continue;
    }
    // A greedy search can corner itself; a few other seeds usually find a way.
    auto s = sling::bot::solveLevel(level, balls, options);
    for (uint32_t extra = 1; extra <= 4 && !s.cleared; ++extra) {
      sling::bot::SolveOptions retry = options;
      retry.seed = options.seed + extra;
      s = sling::bot::solveLevel(level, balls, retry);
    }
    std::printf("%5d  %7s  %5d  %22.2f  %20.2f  %7d\n", level, s.cleared ? "yes" : "no", s.stars,
                s.clearShare, s.hitShare, s.replays);
    std::fflush(stdout);
    if (!s.cleared) {
      ++unsolved;
      continue;
    }
    levels::LevelSolution& stored = solutions[level];
    stored.stars = s.stars;
    stored.shots.clear();
    for (const sling::bot::Pull& p : s.pulls) stored.shots.push_back({p.angle, p.distance});
  }
  try {
    levels::writeSolutions(out, solutions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sling_solver: %s\n", e.what());
    return 1;
  }
  return unsolved == 0 ? 0 : 2;
}
