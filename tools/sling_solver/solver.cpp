#include "tools/sling_solver/solver.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vt::sling::bot {
namespace {

struct Tried {
  Pull pull;
  PlayResult result;
};

// Cleared without drowning beats everything; then more bottles down, then more stars.
bool better(const PlayResult& a, const PlayResult& b) {
  auto rank = [](const PlayResult& r) { return r.cleared ? (r.failed ? 1 : 2) : 0; };
  if (rank(a) != rank(b)) return rank(a) > rank(b);
  if (a.count != b.count) return a.count > b.count;
  if (a.failed != b.failed) return !a.failed;
  return a.stars > b.stars;
}

// A clear that survives small changes of every pull; tiny differences in floating-point
// results (another compiler or optimisation level) must not turn it into a failure.
bool isRobust(const std::vector<Pull>& pulls, const PlayResult& expected, int& replays) {
  static constexpr Pull kNudges[] = {{0.4f, 0}, {-0.4f, 0}, {0, 0.01f}, {0, -0.01f}};
  for (size_t i = 0; i < pulls.size(); ++i)
    for (Pull nudge : kNudges) {
      std::vector<Pull> varied = pulls;
      varied[i].angle += nudge.angle;
      varied[i].distance = std::min(1.5f, varied[i].distance + nudge.distance);
      PlayResult r = playFresh(expected.level, varied);
      ++replays;
      if (!r.cleared || r.failed || r.stars != expected.stars) return false;
    }
  return true;
}

}  // namespace

namespace {

// A jittered grid over the useful pulls: launch angles from level to steep, short to full.
class PullSampler {
 public:
  PullSampler(int level, int samples, uint32_t seed)
      : rng_(seed + uint32_t(level) * 7919u), angleSteps_(std::max(1, samples / kDistanceSteps)) {}
  Pull operator()(int s) {
    int ai = s % angleSteps_, di = (s / angleSteps_) % kDistanceSteps;
    float a = 185 + 70 * (float(ai) + jitter_(rng_)) / float(angleSteps_);
    float d = 0.75f + 0.75f * (float(di) + jitter_(rng_)) / float(kDistanceSteps);
    // Rounded as the stored solutions print them, so a replay throws exactly what was tried.
    return Pull{std::round(a * 100) / 100, std::round(d * 1000) / 1000};
  }

 private:
  static constexpr int kDistanceSteps = 6;
  std::mt19937 rng_;
  int angleSteps_;
  std::uniform_real_distribution<float> jitter_{0, 1};
};

// One greedy search from one seed; the first throw's samples give the shares.
Solution searchOnce(int level, int balls, const SolveOptions& options, uint32_t seed) {
  Solution out;
  out.level = level;
  out.balls = balls;
  PullSampler sample(level, options.samplesPerThrow, seed);
  std::vector<Pull> chosen;
  for (int shot = 0; shot < balls && !out.cleared; ++shot) {
    std::vector<Tried> tried;
    int cleared = 0, hit = 0;
    for (int s = 0; s < options.samplesPerThrow; ++s) {
      std::vector<Pull> pulls = chosen;
      pulls.push_back(sample(s));
      PlayResult r = playFresh(level, pulls);
      r.level = level;
      ++out.replays;
      cleared += r.cleared && !r.failed;
      hit += r.count > 0;
      tried.push_back({pulls.back(), r});
    }
    if (shot == 0) {
      out.clearShare = double(cleared) / options.samplesPerThrow;
      out.hitShare = double(hit) / options.samplesPerThrow;
    }
    std::stable_sort(tried.begin(), tried.end(),
                     [](const Tried& a, const Tried& b) { return better(a.result, b.result); });
    for (const Tried& t : tried) {
      if (!t.result.cleared || t.result.failed) break;
      std::vector<Pull> pulls = chosen;
      pulls.push_back(t.pull);
      if (!options.requireRobust || isRobust(pulls, t.result, out.replays)) {
        out.cleared = true;
        out.stars = t.result.stars;
        out.pulls = pulls;
        return out;
      }
    }
    chosen.push_back(tried.front().pull);
  }
  out.pulls = chosen;
  return out;
}

}  // namespace

void measureFirstPulls(Solution& s, const SolveOptions& options) {
  PullSampler sample(s.level, options.samplesPerThrow, options.seed);
  int cleared = 0, hit = 0;
  for (int i = 0; i < options.samplesPerThrow; ++i) {
    PlayResult r = playFresh(s.level, {sample(i)});
    ++s.replays;
    cleared += r.cleared && !r.failed;
    hit += r.count > 0;
  }
  s.clearShare = double(cleared) / options.samplesPerThrow;
  s.hitShare = double(hit) / options.samplesPerThrow;
}

bool betterSolution(const Solution& a, const Solution& b) {
  if (a.cleared != b.cleared) return a.cleared;
  if (a.stars != b.stars) return a.stars > b.stars;
  return a.pulls.size() < b.pulls.size();
}

Solution solveLevel(int level, int balls, const SolveOptions& options) {
  Solution best = searchOnce(level, balls, options, options.seed);
  int replays = best.replays;
  for (int extra = 1; extra < options.attempts && !(best.cleared && best.stars == 3); ++extra) {
    Solution next = searchOnce(level, balls, options, options.seed + uint32_t(extra));
    replays += next.replays;
    if (betterSolution(next, best)) {
      // The shares stay those of the first search's sample.
      next.clearShare = best.clearShare;
      next.hitShare = best.hitShare;
      best = std::move(next);
    }
  }
  best.replays = replays;
  return best;
}

}  // namespace vt::sling::bot
