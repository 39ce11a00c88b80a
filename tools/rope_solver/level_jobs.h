#pragma once
// The solver's work on one level (search or replay of the stored shots, then the first-shot
// sample), and a way to run it for many levels in parallel worker processes: the game keeps
// its round in process-wide statics, so one process plays one level at a time.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/rope_solver/difficulty.h"
#include "tools/rope_solver/solver.h"

namespace vt::rope::solver {

struct LevelReport {
  int level = 0;
  std::string error;   // empty when the level could be played
  bool kept = false;   // the stored shots still win and were kept
  SolveResult search;  // when not kept
  Difficulty difficulty;
  double realSeconds = 0;
};

// Plays `level`: keeps `stored` when given and it still wins, else searches; then samples
// the first shots. Never throws: a failure is the report's `error`.
LevelReport measureLevel(int level, const std::optional<std::vector<Gesture>>& stored,
                         const std::vector<Gesture>& sample);

// Runs `work` for each level in up to `jobs` worker processes (1: in this process) and hands
// each report to `done` in level order.
void forEachLevel(const std::vector<int>& levels, int jobs,
                  const std::function<LevelReport(int)>& work,
                  const std::function<void(const LevelReport&)>& done);

// The text a worker sends back, and its reading (exposed for tests).
std::string encodeReport(const LevelReport& report);
LevelReport decodeReport(const std::string& text);

}  // namespace vt::rope::solver
