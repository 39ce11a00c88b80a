#include "tools/rope_solver/solver.h"

#include <tuple>

namespace vt::rope::solver {

namespace {
// Better outcomes compare greater: a win, then rescues, then no death, then ropes cut.
auto rank(const Outcome& o) {
  return std::make_tuple(o.won, o.rescued, !o.failed, o.ropesCut);
}
}  // namespace

std::vector<Gesture> SearchGrid::gestures() const {
  std::vector<Gesture> out;
  for (float a = minAngle; a <= maxAngle + 1e-3f; a += angleStep)
    for (float d : drags) out.push_back({a, d});
  return out;
}

SolveResult solveLevel(int level, const SearchGrid& grid) {
  SolveResult result;
  std::vector<Gesture> candidates = grid.gestures();
  result.sample = int(candidates.size());
  Outcome before = play(level, {});
  for (int shot = 0; !before.won && !before.failed && before.arrowsLeft > 0; ++shot) {
    bool found = false;
    Gesture best;
    Outcome bestOutcome;
    int wins = 0;
    for (const Gesture& g : candidates) {
      std::vector<Gesture> tryShots = result.shots;
      tryShots.push_back(g);
      Outcome o = play(level, tryShots);
      ++result.simulatedRuns;
      result.simulatedSeconds += o.gameSeconds;
      if (o.won) ++wins;
      if (shot == 0 && (o.rescued > 0 || o.ropesCut > 0)) ++result.progressingFirstShots;
      if (!found || rank(o) > rank(bestOutcome)) {
        found = true;
        best = g;
        bestOutcome = o;
      }
    }
    result.winningLastShots = wins;
    if (!found || rank(bestOutcome) <= rank(before)) break;  // no gesture helps
    result.shots.push_back(best);
    before = bestOutcome;
  }
  result.solved = before.won;
  return result;
}

}  // namespace vt::rope::solver
