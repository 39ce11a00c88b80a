#pragma once
// Finds, for a slingshot level, a pull sequence that clears it: throw by throw it samples
// pulls, replays the level in a fresh sandbox with the pulls found so far plus each sample, keeps
// the sample that knocks down the most bottles, and stops once the level is cleared. Deterministic
// for a given seed.

#include <cstdint>
#include <vector>

#include "tools/sling_solver/level_player.h"

namespace vt::sling::bot {

struct SolveOptions {
  int samplesPerThrow = 96;
  uint32_t seed = 1;
  // Accept only clears that survive small nudges of every pull (much slower; chaotic stacks
  // rarely pass).
  bool requireRobust = false;
};

struct Solution {
  int level = 0;
  bool cleared = false;
  int stars = 0;
  std::vector<Pull> pulls;
  // Of the sampled first pulls: the share that cleared the level on their own, and the
  // share that knocked down at least one bottle.
  double clearShare = 0;
  double hitShare = 0;
  int replays = 0;
};

Solution solveLevel(int level, int balls, const SolveOptions& options);

}  // namespace vt::sling::bot
