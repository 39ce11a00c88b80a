// rope_solver: finds a winning gesture sequence for each rope level file and stores them,
// rewriting only the levels asked for, and measures each level's difficulty.
//   rope_solver [--levels 1,2,...] [--out FILE] [--keep] [--samples N] [--seed S]
//               [--jobs N] [--markdown] [--table FILE]
// Prints one line per level: arrows, shots, the search's runs and grid shares, the shares of
// the sampled first shots that win or rescue, the tries a player needs (difficulty.h) and the
// time taken; then the total time.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "src/levels/level_files.h"
#include "src/rope/levels/level_layout.h"
#include "tools/rope_solver/difficulty.h"
#include "tools/rope_solver/level_jobs.h"
#include "tools/rope_solver/solutions.h"
#include "tools/rope_solver/solver.h"

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rewrites the rope difficulty section of a document (docs/levels.md) in place.
void writeTable(const std::string& file, const std::string& table) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot read");
  std::stringstream text;
  text << in.rdbuf();
  std::string updated;
  try {
    updated = vt::rope::solver::replaceMarkedSection(text.str(), "rope-difficulty", table);
  } catch (const std::exception& e) {
    // The replacement knows only the marker's name, so the file is added to the message here.
    throw std::runtime_error(file + ": " + e.what());
  }
  // Next to the target, which keeps the rename within one directory.
  std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << updated;
    // Flushing here brings a late write error to light before the rename; the block then closes
    // the stream.
    if (!out.flush()) throw std::runtime_error(temp + ": cannot write");
  }
  std::filesystem::rename(temp, file);
}
}  // namespace

// Returns 0 when every level asked for was solved, 1 when the solutions cannot be read or the run
// or the writing fails, and 2 when some level stayed unsolved or could not be played. CLI11_PARSE
// returns from main by itself for help and bad arguments.
int main(int argc, char** argv) {
  using namespace vt::rope;
  CLI::App app{"Finds and stores winning gesture sequences for the rope levels"};
  std::vector<int> only;
  std::string out = VT_DEFAULT_ASSET_DIR "/levels/rope/solutions.json";
  std::string tableFile;
  bool keep = false, markdown = false;
  int samples = 300, jobs = 1;
  uint32_t seed = 1;
  app.add_option("--levels", only, "levels to solve (default: every built level)")->delimiter(',');
  app.add_option("--out", out, "solutions file to update");
  app.add_flag("--keep", keep, "keep stored solutions that still win instead of searching again");
  app.add_option("--samples", samples,
                 "random first shots played per level (0: no sampling at all, only solving)")
      ->check(CLI::Range(0, 100000));
  app.add_option("--seed", seed, "seed of the random first shots");
  app.add_option("--jobs", jobs, "levels played at once, each in its own process")
      ->check(CLI::Range(1, 64));
  app.add_flag("--markdown", markdown, "print the difficulty table in markdown at the end");
  app.add_option("--table", tableFile,
                 "rewrite the rope-difficulty section of this markdown file (docs/levels.md)");
  CLI11_PARSE(app, argc, argv);

  // Loaded even without --keep, because saving writes the whole table: levels that were not asked
  // for have to be in it to survive.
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
  // One sample shared by all levels, so their first-shot shares can be compared. With 0 samples it
  // is empty, and measureLevel then skips the per-step shares as well.
  std::vector<solver::Gesture> sample = solver::sampleGestures(samples, seed);

  auto allStart = Clock::now();
  int unsolved = 0;
  std::vector<solver::Difficulty> table;
  std::printf(
      "level arrows shots  runs  grid-win grid-progress  first-win first-rescue  first-step  "
      "tries  real-s\n");
  // With more than one job this runs in a forked child, so it may only read the variables it
  // captures; changes would be lost with the child. Results travel back in the report.
  auto work = [&](int level) {
    std::optional<std::vector<solver::Gesture>> stored;
    if (keep && solutions.count(level)) stored = solutions.at(level);
    return solver::measureLevel(level, stored, sample);
  };
  // Runs in the parent, in level order, and is the place where results enter `solutions` and the
  // table.
  auto done = [&](const solver::LevelReport& r) {
    if (!r.error.empty()) {
      std::fprintf(stderr, "rope_solver: level %d: %s\n", r.level, r.error.c_str());
      // A level that could not be played counts towards exit status 2 and gets no table row.
      ++unsolved;
      return;
    }
    const solver::SolveResult& s = r.search;
    // An unsolved level keeps the entry loaded from the file, if it had one.
    if (s.solved)
      solutions[r.level] = s.shots;
    else
      ++unsolved;
    table.push_back(r.difficulty);
    // A kept level was not searched, so it has no grid counts to show. Otherwise 12/300 means that
    // 12 of 300 grid gestures won in the last pass that was counted.
    std::string grid =
        r.kept ? "kept" : std::to_string(s.winningLastShots) + "/" + std::to_string(s.sample);
    std::string progress =
        r.kept ? "" : std::to_string(s.progressingFirstShots) + "/" + std::to_string(s.sample);
    const solver::Difficulty& d = r.difficulty;
    std::printf("%5d %6d %5d %5d %9s %13s %9.1f%% %11.1f%% %10.1f%% %6.1f %7.2f%s\n", r.level,
                d.arrows, d.bestShots, s.simulatedRuns, grid.c_str(), progress.c_str(),
                100 * d.firstShot.winShare(), 100 * d.firstShot.rescueShare(),
                d.steps.empty() ? 0.0 : 100 * d.steps.front().winShare(), d.tries(), r.realSeconds,
                s.solved ? "" : "  UNSOLVED");
    // Shows each line as soon as its level is done, even when the output goes to a pipe or file.
    std::fflush(stdout);
  };
  try {
    // An exception from here ends the program before anything is saved, so the solutions file
    // stays unchanged.
    solver::forEachLevel(levels, jobs, work, done);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rope_solver: %s\n", e.what());
    return 1;
  }
  std::printf("%zu levels in %.1f s\n", levels.size(), secondsSince(allStart));
  try {
    // Saved before the table is written, so a problem with the markdown file does not cost the
    // solutions.
    solver::saveSolutions(out, solutions);
    std::string markdownText = solver::markdownTable(table);
    if (markdown) std::printf("\n%s", markdownText.c_str());
    if (!tableFile.empty()) writeTable(tableFile, markdownText);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rope_solver: %s\n", e.what());
    return 1;
  }
  // The solved levels have been stored even when this returns 2.
  return unsolved == 0 ? 0 : 2;
}
