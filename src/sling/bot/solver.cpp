/*
 * Searches for a winning pull sequence one ball at a time. Each candidate is judged by replaying
 * the level from the start with the pulls already chosen, and the best one is fixed before the
 * next ball. Earlier choices are not revisited.
 */
#include "src/sling/bot/solver.h"

#include <algorithm>
#include <cmath>
#include <random>


namespace vt::sling::bot {
namespace {


}  // namespace

Solution solveLevel(int level, int balls, const SolveOptions& options) {
  Solution out;
  out.level = level;
  // Mixing in the level gives each level its own sequence, while the same seed and options repeat
  // the same samples.
  std::mt19937 rng(options.seed + uint32_t(level) * 7919u);
  // A jittered grid over the useful pulls: launch angles from level to steep, short to full.
  constexpr int kDistanceSteps = 6;
  int angleSteps = std::max(1, options.samplesPerThrow / kDistanceSteps);
  std::uniform_real_distribution<float> jitter(0, 1);
  auto sample = [&](int s) {
    // The angle changes fastest. With 60 samples there are 10 angle steps, so s = 23 gives ai 3
    // and di 2: an angle from 206 to 213 and a distance from 1.0 to 1.125.
    int ai = s % angleSteps, di = (s / angleSteps) % kDistanceSteps;
    float a = 185 + 70 * (float(ai) + jitter(rng)) / float(angleSteps);
    float d = 0.75f + 0.75f * (float(di) + jitter(rng)) / float(kDistanceSteps);
    // Rounded as the stored solutions print them, so a replay throws exactly what was tried.
    return Pull{std::round(a * 100) / 100, std::round(d * 1000) / 1000};
  };
  std::vector<Pull> chosen;
  for (int shot = 0; shot < balls && !out.cleared; ++shot) {
    Pull best{};
    PlayResult bestResult;
    bool have = false;
    int cleared = 0, hit = 0;
    for (int s = 0; s < options.samplesPerThrow; ++s) {
      Pull candidate = sample(s);
      std::vector<Pull> pulls = chosen;
      pulls.push_back(candidate);
      PlayResult r = playFresh(level, pulls);
      ++out.replays;
      if (r.cleared) ++cleared;
      if (r.count > 0) ++hit;
      // Clearing ranks first, then count, then stars; a full tie keeps the earlier candidate.
      bool better = !have || (r.cleared && !bestResult.cleared) ||
                    (r.cleared == bestResult.cleared &&
                     (r.count > bestResult.count ||
                      (r.count == bestResult.count && r.stars > bestResult.stars)));
      // A failed round cannot replace a held candidate, but the first sample is accepted
      // regardless.
      if (r.failed && !r.cleared && have) better = false;
      if (better) {
        best = candidate;
        bestResult = r;
        have = true;
      }
    }
    // Shares come from the first ball alone, whose samples do not depend on earlier choices.
    if (shot == 0) {
      out.clearShare = double(cleared) / options.samplesPerThrow;
      out.hitShare = double(hit) / options.samplesPerThrow;
    }
    chosen.push_back(best);
    out.cleared = bestResult.cleared;
    out.stars = bestResult.stars;
  }
  out.pulls = chosen;
  return out;
}

}  // namespace vt::sling::bot
