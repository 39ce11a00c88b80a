#pragma once
// Finds, for a slingshot level, a pull sequence that clears it: throw by throw it samples
// pulls, replays the level in a fresh sandbox with the pulls found so far plus each sample, keeps
// the sample that knocks down the most bottles, and stops once the level is cleared. A greedy
// line that clears with fewer than three stars is searched again from other seeds. Deterministic
// for a given seed.

#include <cstdint>
#include <vector>

#include "tools/sling_solver/level_player.h"

namespace vt::sling::bot {

struct SolveOptions {
  int samplesPerThrow = 96;
  uint32_t seed = 1;
  // Searches (each from its own seed) tried for a three-star line before the best clear found
  // is taken.
  int attempts = 8;
  // Accept only clears that survive small nudges of every pull (much slower; chaotic stacks
  // rarely pass).
  bool requireRobust = false;
};

struct Solution {
  int level = 0;
  int balls = 0;
  bool cleared = false;
  int stars = 0;
  std::vector<Pull> pulls;  // the best clear: most stars, then fewest throws
  // Of the sampled first pulls of the first search (a fixed sample for a given seed): the
  // share that cleared the level on their own, and the share that knocked down at least one
  // bottle.
  double clearShare = 0;
  double hitShare = 0;
  int replays = 0;
};

Solution solveLevel(int level, int balls, const SolveOptions& options);

// Fills the shares of `s` from the sampled first pulls of the first search (the same sample
// solveLevel measures).
void measureFirstPulls(Solution& s, const SolveOptions& options);

// Whether `a` is a better clear than `b`: cleared beats not, more stars, then fewer throws.
bool betterSolution(const Solution& a, const Solution& b);

}  // namespace vt::sling::bot
