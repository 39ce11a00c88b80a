#include "app/monkey_progress.h"

#include <algorithm>
#include <random>
#include <vector>

#include "src/core/store_keys.h"
#include "src/levels/level_files.h"

namespace vt::app {

namespace {

// The rope game keeps its stars by level number, in 100 entries.
constexpr int kRopeStarEntries = 100;

int draw(std::mt19937_64& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Mostly three stars: a world gate opens on a total of stars, and half-won worlds stay shut.
int stars(std::mt19937_64& rng) {
  int r = draw(rng, 0, 9);
  return r < 7 ? 3 : r < 9 ? 2 : 1;
}

}  // namespace

bool parseMonkeyStart(std::string_view word, MonkeyStart& out) {
  if (word == "fresh")
    out = MonkeyStart::Fresh;
  else if (word == "progress")
    out = MonkeyStart::Progress;
  else
    return false;
  return true;
}

int slingPrerequisite(int level) {
  // As the level grid opens them: 12 opens 13 and 113, 24 opens 25 and 213.
  if (level <= 1) return 0;
  if (level == 113) return 12;
  if (level == 213) return 24;
  return level - 1;
}

void writeMonkeyProgress(uint64_t seed, const std::filesystem::path& assetDir) {
  // Its own stream, so the same seed's events are the same with either start.
  std::mt19937_64 rng(seed ^ 0x9e3779b97f4a7c15ull);

  std::vector<int> rope = levels::levelNumbers(assetDir, "rope");
  if (!rope.empty()) {
    // Half the runs have every level open: the last levels and their hand-over are rarer
    // screens than any first ones.
    int reached = draw(rng, 0, 1) == 0 ? rope.back() : draw(rng, 1, rope.back());
    store_keys::levelReached.write(reached);
    std::vector<int> ropeStars(kRopeStarEntries, 0);
    for (int level = 1; level < reached && level < kRopeStarEntries; ++level)
      ropeStars[size_t(level)] = stars(rng);
    store_keys::levelStars.write(ropeStars);
  }

  // Each run of consecutive level numbers is a chain that opens level by level; its first
  // level opens from another chain. A chain is cleared to a random depth once it is open.
  std::vector<int> sling = levels::levelNumbers(assetDir, "sling");
  std::vector<int> cleared;
  auto isCleared = [&](int level) {
    return std::find(cleared.begin(), cleared.end(), level) != cleared.end();
  };
  int depthLeft = 0;
  for (size_t i = 0; i < sling.size(); ++i) {
    int level = sling[i];
    bool chainStart = i == 0 || sling[i - 1] != level - 1;
    if (chainStart) {
      int length = 1;
      while (i + size_t(length) < sling.size() && sling[i + size_t(length)] == level + length)
        ++length;
      // Half the chains are cleared to the end: a world's last levels and the next world's
      // gate need nearly all of the chains before them.
      depthLeft = draw(rng, 0, 1) == 0 ? length : draw(rng, 0, length);
    }
    int before = slingPrerequisite(level);
    if (depthLeft == 0 || (before != 0 && !isCleared(before))) {
      depthLeft = 0;
      continue;
    }
    --depthLeft;
    cleared.push_back(level);
    store_keys::slingLevelStars(level).write(stars(rng));
  }

  for (int lock = 1; lock <= 3; ++lock) store_keys::worldLock(lock).write(draw(rng, 0, 1));
  store_keys::coins.write(draw(rng, 0, 20000));
  store_keys::adsAfter.write(draw(rng, 0, 2));
}

}  // namespace vt::app
