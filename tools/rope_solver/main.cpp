// rope_solver: finds a winning gesture sequence for each rope level file and stores them,
// rewriting only the levels asked for.
//   rope_solver [--levels 1,2,...] [--out FILE] [--keep]
// Prints one line per level: shots, runs, difficulty (winning last shots / sample) and the
// simulation speed.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "src/levels/level_files.h"
#include "src/rope/levels/level_layout.h"
#include "tools/rope_solver/solutions.h"
#include "tools/rope_solver/solver.h"

int main(int argc, char** argv) {
  using namespace vt::rope;
  CLI::App app{"Finds and stores winning gesture sequences for the rope levels"};
  std::vector<int> only;
  std::string out = VT_DEFAULT_ASSET_DIR "/levels/rope/solutions.json";
  bool keep = false;
  app.add_option("--levels", only, "levels to solve (default: every built level)")->delimiter(',');
  app.add_option("--out", out, "solutions file to update");
  app.add_flag("--keep", keep, "keep stored solutions that still win instead of searching again");
  CLI11_PARSE(app, argc, argv);

  solver::Solutions solutions;
  if (std::filesystem::exists(out)) {
    try {
      solutions = solver::loadSolutions(out);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "rope_solver: %s\n", e.what());
      return 1;
    }
  }
  std::vector<int> levels = only;
  if (levels.empty()) levels = levels::levelNumbers(VT_DEFAULT_ASSET_DIR);

  int unsolved = 0;
  std::printf("level shots runs  win/sample progress/sample  sim-s   real-s  speed\n");
  for (int level : levels) {
    if (keep && solutions.count(level) && solver::play(level, solutions[level]).won) {
      std::printf("%5d kept\n", level);
      continue;
    }
    auto start = std::chrono::steady_clock::now();
    solver::SolveResult r;
    try {
      r = solver::solveLevel(level);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "rope_solver: level %d: %s\n", level, e.what());
      ++unsolved;
      continue;
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%5d %5zu %5d %4d/%-5d %8d/%-5d %7.0f %7.2f %6.0fx%s\n", level, r.shots.size(),
                r.simulatedRuns, r.winningLastShots, r.sample, r.progressingFirstShots, r.sample,
                r.simulatedSeconds, real, real > 0 ? r.simulatedSeconds / real : 0.0,
                r.solved ? "" : "  UNSOLVED");
    std::fflush(stdout);
    if (r.solved)
      solutions[level] = r.shots;
    else
      ++unsolved;
  }
  try {
    solver::saveSolutions(out, solutions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rope_solver: %s\n", e.what());
    return 1;
  }
  return unsolved == 0 ? 0 : 2;
}
