/*
 * Estimates how hard a level is by playing sampled gestures and counting how many help.
 * sampleGestures spreads aims and drags evenly, sampleFirstShots tries each as the only shot, and
 * sampleStep tries each after a given prefix. Difficulty::tries turns the step shares into one
 * number, and the table goes into a document between two markers.
 */
#include "tools/rope_solver/difficulty.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <tuple>

#include "tools/rope_solver/solver.h"

namespace vt::rope::solver {

namespace {
// A float in [0, 1) from the top 24 bits of one draw.
float unit(std::mt19937& rng) {
  // 24 bits fit a float exactly, so the largest result, 16777215 / 16777216, stays below 1.
  return float(rng() >> 8) * (1.0f / 16777216.0f);
}

std::string fixed(double value, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string percent(int part, int whole) {
  return whole ? fixed(100.0 * part / whole, 1) + " %" : "-";
}

std::string steps(const Difficulty& d) {
  std::string out;
  for (const FirstShotShare& step : d.steps)
    out += (out.empty() ? "" : ", ") + fixed(100 * step.winShare(), 1);
  return out.empty() ? "-" : out + " %";
}
}  // namespace

std::vector<Gesture> sampleGestures(int count, uint32_t seed) {
  // A Latin hypercube: aims and drags each fall once into every one of `count` equal strata,
  // paired at random, so a few hundred gestures cover the space evenly.
  std::mt19937 rng(seed);
  // A negative count gives no gestures instead of a huge size after the cast.
  int n = std::max(count, 0);
  std::vector<int> dragStratum(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) dragStratum[size_t(i)] = i;
  for (int i = n - 1; i > 0; --i)  // Fisher-Yates with our own draws: the same on every library
    std::swap(dragStratum[size_t(i)], dragStratum[rng() % uint32_t(i + 1)]);
  std::vector<Gesture> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    // With count 4, i = 1 gives an angle from -90 up to 0. The angle is drawn before the drag;
    // swapping them would change the samples of every seed.
    float angle = -180 + 360 * (float(i) + unit(rng)) / float(n);
    float drag = kSampleMaxDrag * (float(dragStratum[size_t(i)]) + unit(rng)) / float(n);
    out.push_back({angle, drag});
  }
  return out;
}

FirstShotShare sampleFirstShots(int level, const std::vector<Gesture>& gestures) {
  FirstShotShare share;
  for (const Gesture& g : gestures) {
    Outcome o = play(level, {g});
    ++share.sampled;
    if (o.won) ++share.wins;
    if (o.rescued > 0) ++share.rescues;
  }
  return share;
}

namespace {
struct Look {
  Outcome outcome;
  size_t fingerprint = 0;
};

Look playAndLook(int level, const std::vector<Gesture>& shots) {
  LevelRunner run(level);
  for (const Gesture& g : shots) {
    // Once the level is decided, remaining gestures are not shot.
    if (run.decided()) break;
    run.shoot(g);
  }
  run.finish();
  return {run.outcome(), levelFingerprint(run)};
}
}  // namespace

FirstShotShare sampleStep(int level, const std::vector<Gesture>& prefix,
                          const std::vector<Gesture>& gestures) {
  std::vector<Gesture> shots = prefix;
  shots.push_back({0, 0});  // a wasted arrow, dropped at the bow
  Look wasted = playAndLook(level, shots);
  FirstShotShare share;
  for (const Gesture& g : gestures) {
    shots.back() = g;
    Look look = playAndLook(level, shots);
    ++share.sampled;
    // Here a win means progress: a better rank, or a level left in another state than after the
    // wasted arrow. Comparing with that arrow, not with the prefix alone, keeps the number of
    // shots equal.
    if (rankOf(look.outcome) > rankOf(wasted.outcome) || look.fingerprint != wasted.fingerprint)
      ++share.wins;
    if (look.outcome.rescued > wasted.outcome.rescued) ++share.rescues;
  }
  return share;
}

// Shares of 0.5 and 0.1 give 2 + 10 = 12 tries; a step with no win in 200 samples adds 200. An
// unsolved level gives 0, which the table shows as "-".
double Difficulty::tries() const {
  if (bestShots == 0) return 0;
  double sum = 0;
  for (const FirstShotShare& step : steps)
    // One progressing gesture at least, so a step the grid never opens gets a large number.
    sum += 1 / std::max(step.winShare(), step.sampled ? 1.0 / step.sampled : 1.0);
  return sum;
}

std::string markdownTable(const std::vector<Difficulty>& rows) {
  std::string out =
      "| level | arrows | best shots | spare | first shot wins | first shot rescues | aimed "
      "progress per shot | tries |\n"
      "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const Difficulty& d : rows) {
    std::string best = d.bestShots ? std::to_string(d.bestShots) : "unsolved";
    std::string spare = d.bestShots ? std::to_string(d.arrows - d.bestShots) : "-";
    out += "| " + std::to_string(d.level) + " | " + std::to_string(d.arrows) + " | " + best +
           " | " + spare + " | " + percent(d.firstShot.wins, d.firstShot.sampled) + " | " +
           percent(d.firstShot.rescues, d.firstShot.sampled) + " | " + steps(d) + " | " +
           (d.bestShots ? fixed(d.tries(), 1) : "-") + " |\n";
  }
  return out;
}

std::string replaceMarkedSection(const std::string& document, const std::string& name,
                                 const std::string& body) {
  std::string begin = "<!-- begin " + name + " -->\n";
  std::string end = "<!-- end " + name + " -->";
  size_t from = document.find(begin);
  if (from == std::string::npos)
    throw std::runtime_error("no line '" + begin.substr(0, begin.size() - 1) + "'");
  from += begin.size();
  size_t to = document.find(end, from);
  if (to == std::string::npos)
    throw std::runtime_error("no line '" + end + "' after '" + begin.substr(0, begin.size() - 1) +
                             "'");
  // Both markers are kept, so the section can be replaced again later.
  return document.substr(0, from) + body + document.substr(to);
}

}  // namespace vt::rope::solver
