#include "src/sling/bot/solver.h"

#include <random>

#include "engine/store/store_access.h"
#include "src/core/global.h"

namespace vt::sling::bot {
namespace {

// Each replay starts from the same saved state so earlier replays cannot change its stars.
PlayResult replay(LevelPlayer& player, int level, const std::vector<Pull>& pulls) {
  setStore(nullptr);
  Global::botList.clear();
  Global::brokenBotList.clear();
  Global::tutorialDisplaye = true;
  return player.play(level, pulls);
}

}  // namespace

Solution solveLevel(LevelPlayer& player, int level, int balls, const SolveOptions& options) {
  Solution out;
  out.level = level;
  std::mt19937 rng(options.seed + uint32_t(level) * 7919u);
  std::uniform_real_distribution<float> angle(185, 255), distance(0.7f, 1.5f);
  std::vector<Pull> chosen;
  for (int shot = 0; shot < balls && !out.cleared; ++shot) {
    Pull best{};
    PlayResult bestResult;
    bool have = false;
    int cleared = 0, hit = 0;
    for (int s = 0; s < options.samplesPerThrow; ++s) {
      Pull candidate{angle(rng), distance(rng)};
      std::vector<Pull> pulls = chosen;
      pulls.push_back(candidate);
      PlayResult r = replay(player, level, pulls);
      ++out.replays;
      if (r.cleared) ++cleared;
      if (r.count > 0) ++hit;
      bool better = !have || (r.cleared && !bestResult.cleared) ||
                    (r.cleared == bestResult.cleared &&
                     (r.count > bestResult.count ||
                      (r.count == bestResult.count && r.stars > bestResult.stars)));
      if (r.failed && !r.cleared && have) better = false;
      if (better) {
        best = candidate;
        bestResult = r;
        have = true;
      }
    }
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
