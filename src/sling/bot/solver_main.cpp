// Solves the built slingshot levels and prints their pull sequences (as the replay test
// stores them) and the difficulty table.
//   sling_solver [--samples N] [--seed S] [--robust] [LEVEL...]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "src/sling/bot/solver.h"
#include "src/sling/levels/level_table.h"

// Reads the options, solves the levels in turn while printing a table row for each, then prints
// the stored form of the solutions in a second pass so the two outputs do not mix.
int main(int argc, char** argv) {
  using namespace vt;
  sling::bot::SolveOptions options;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--samples") && i + 1 < argc)
      options.samplesPerThrow = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--robust"))
      options.requireRobust = true;
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
      options.seed = uint32_t(std::atoi(argv[++i]));
    else
      levels.push_back(std::atoi(argv[i]));
  }
  // With no level named, the whole forest table is solved.
  if (levels.empty())
    for (const auto& layout : sling::levels::forestLevels()) levels.push_back(layout.level);
  // Only errors get through, and they go to stderr, so stdout holds just the results. The explicit
  // lengths are needed because a string_view need not end in a null.
  setLogSink([](LogLevel level, std::string_view module, std::string_view message) {
    if (level == LogLevel::Error)
      std::fprintf(stderr, "%.*s: %.*s\n", int(module.size()), module.data(), int(message.size()),
                   message.data());
  });
  std::printf("level  cleared  stars  first-pull clear share  first-pull hit share  replays\n");
  std::vector<sling::bot::Solution> solutions;
  for (int level : levels) {
    const auto* layout = sling::levels::findLevel(level);
    if (!layout) continue;
    // A greedy search can corner itself; a few other seeds usually find a way.
    auto s = sling::bot::solveLevel(level, layout->balls, options);
    // With seed 10 the retries use 11 to 14 and stop at the first clear. Each retry replaces s, so
    // the row, including its replay count, describes the last attempt alone.
    for (uint32_t extra = 1; extra <= 4 && !s.cleared; ++extra) {
      sling::bot::SolveOptions retry = options;
      retry.seed = options.seed + extra;
      s = sling::bot::solveLevel(level, layout->balls, retry);
    }
    std::printf("%5d  %7s  %5d  %22.2f  %20.2f  %7d\n", level, s.cleared ? "yes" : "no", s.stars,
                s.clearShare, s.hitShare, s.replays);
    // Solving is slow, so each row is pushed out as soon as it is ready.
    std::fflush(stdout);
    solutions.push_back(s);
  }
  for (const auto& s : solutions) {
    std::printf("    {%d, %d, {", s.level, s.stars);
    // Two and three decimals match the solver's rounding, so no digits are lost; a pull prints
    // like {212.35f, 1.042f}.
    for (size_t i = 0; i < s.pulls.size(); ++i)
      std::printf("%s{%.2ff, %.3ff}", i ? ", " : "", s.pulls[i].angle, s.pulls[i].distance);
    std::printf("}},\n");
  }
  return 0;
}
