/*
 * Searches for a winning shot sequence by replaying levels from the start. solveLevel adds the
 * shot that ranks best, trying forward aims first and all directions next. When no single shot
 * improves the outcome, it looks for gestures that change the level's still parts, recognised by
 * levelFingerprint, and tries a second shot after each. Every trial is a fresh run of the whole
 * prefix, so the cost grows with both the number of candidates and the length of the solution.
 */
#include "tools/rope_solver/solver.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/rope/bow_manager.h"

namespace vt::rope::solver {

namespace {
// Level changers looked further from, at most, per stalled shot.
constexpr size_t kLookaheadBranches = 6;

struct Search {
  int level;
  // Owned by solveLevel; the run counters add up here while the shots found so far are being
  // extended.
  SolveResult& result;

  Outcome run(const std::vector<Gesture>& shots) {
    Outcome o = play(level, shots);
    ++result.simulatedRuns;
    result.simulatedSeconds += o.gameSeconds;
    return o;
  }

  // The best next gesture of `candidates` after `prefix`; false when none beats `before`.
  bool bestNext(const std::vector<Gesture>& prefix, const std::vector<Gesture>& candidates,
                const Outcome& before, Gesture& best, Outcome& bestOutcome, bool count) {
    // Restarted on each call, so the first candidate always replaces whatever an earlier failed
    // call left in `bestOutcome`.
    bool found = false;
    int wins = 0;
    for (const Gesture& g : candidates) {
      std::vector<Gesture> tryShots = prefix;
      tryShots.push_back(g);
      Outcome o = run(tryShots);
      if (o.won) ++wins;
      if (count && prefix.empty() && (o.rescued > 0 || o.ropesCut > 0))
        ++result.progressingFirstShots;
      // Strictly greater, so among equal outcomes the earliest candidate stays.
      if (!found || rankOf(o) > rankOf(bestOutcome)) {
        found = true;
        best = g;
        bestOutcome = o;
      }
    }
    // Overwritten at each counted pass, so the number left at the end belongs to the last one.
    if (count) result.winningLastShots = wins;
    // The best candidate must also beat the present state. Rescues rank above survival: going from
    // 1 rescue to 2 counts as better even if a victim dies, while an arrow that changes nothing
    // does not.
    return found && rankOf(bestOutcome) > rankOf(before);
  }

  // Fingerprint of the level after `shots` and their settling.
  size_t fingerprintAfter(const std::vector<Gesture>& shots) {
    // Stops right after the last shot's settling, without finish(), so all compared runs have
    // played the same time after their shots.
    LevelRunner r(level);
    for (const Gesture& g : shots) r.shoot(g);
    ++result.simulatedRuns;
    return levelFingerprint(r);
  }

  // Gestures after `prefix` that change the level, one per distinct change.
  std::vector<Gesture> levelChangers(const std::vector<Gesture>& prefix,
                                     const std::vector<Gesture>& candidates) {
    // The comparison run spends an arrow too, so both sides have fired the same number of shots
    // and played equally long.
    std::vector<Gesture> wasted = prefix;
    wasted.push_back({0, 0});  // an arrow dropped at the bow changes nothing
    size_t unchanged = fingerprintAfter(wasted);
    std::map<size_t, Gesture> distinct;
    for (const Gesture& g : candidates) {
      std::vector<Gesture> shots = prefix;
      shots.push_back(g);
      size_t f = fingerprintAfter(shots);
      // The first gesture that leads to a given fingerprint stands for all others with the same
      // effect.
      if (f != unchanged && !distinct.count(f)) distinct.emplace(f, g);
      if (distinct.size() >= kLookaheadBranches) break;
    }
    std::vector<Gesture> out;
    for (const auto& [f, g] : distinct) out.push_back(g);
    return out;
  }
};
}  // namespace

std::vector<Gesture> SearchGrid::gestures() const {
  std::vector<Gesture> out;
  // The small margin keeps the last angle in the grid when repeated float additions land slightly
  // above maxAngle.
  for (float a = minAngle; a <= maxAngle + 1e-3f; a += angleStep)
    for (float d : drags) out.push_back({a, d});
  return out;
}

SearchGrid wideGrid() {
  SearchGrid g;
  g.minAngle = -180;
  // Stops at 175 because 180 is the same direction as -180; steps of 5 give 72 aims.
  g.maxAngle = 175;
  g.angleStep = 5;
  return g;
}

size_t levelFingerprint(LevelRunner& run) {
  size_t h = 0;
  // The result depends on the order of the calls, so two runs match only if the world lists its
  // objects in the same order.
  auto mix = [&h](long v) {
    h ^= std::hash<long>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  };
  auto mixPosition = [&](const GameObject& o) {
    Vec3 p = o.transform().position();
    // Rounds to quarter units to absorb small drift: 1.30 and 1.37 both give 5, while 1.40 gives
    // 6.
    mix(std::lround(p.x * 4));
    mix(std::lround(p.y * 4));
  };
  long solids = 0;  // also counts what physics moves, so a crate blown up shows
  for (GameObject* o : run.engine().world().allObjects(false)) {
    if (o->tag() == "Player" || o->tag() == "pig") continue;  // arrows, bottle shards
    if (o->getComponent<Collider2D>()) ++solids;
    // The bow counts by its position whether or not it has a collider, so a shot that moves it is
    // noticed.
    if (o->getComponent<BowManager>()) {
      mixPosition(*o);
      continue;
    }
    if (!o->getComponent<Collider2D>()) continue;
    // Freely moving bodies are left out by position, since their swaying would make nearly every
    // run look different. They were already counted in `solids`, so losing one still shows.
    if (auto* body = o->getComponent<Rigidbody2D>();
        body && !body->isKinematic() && body->bodyType() == BodyType2D::Dynamic)
      continue;
    mix(long(std::hash<std::string>{}(o->name())));
    mixPosition(*o);
  }
  mix(solids);
  return h;
}

SolveResult solveLevel(int level, const SearchGrid& grid) {
  SolveResult result;
  Search search{level, result};
  std::vector<Gesture> candidates = grid.gestures();
  std::vector<Gesture> wide = wideGrid().gestures();
  result.sample = int(candidates.size());
  // What happens without any shot: the first shot has to beat this outcome.
  Outcome before = play(level, {});
  for (int shot = 0; !before.won && !before.failed && before.arrowsLeft > 0; ++shot) {
    Gesture best;
    Outcome bestOutcome;
    // The wide grid is tried only when the forward one brings no gain, and it stays out of the
    // grid statistics.
    if (search.bestNext(result.shots, candidates, before, best, bestOutcome, true) ||
        search.bestNext(result.shots, wide, before, best, bestOutcome, false)) {
      result.shots.push_back(best);
      before = bestOutcome;
      continue;
    }
    // Nothing helps at once: look one shot past each gesture that changes the level.
    if (before.arrowsLeft < 2) break;
    bool found = false;
    std::vector<Gesture> pair;
    Outcome pairOutcome;
    for (const Gesture& changer : search.levelChangers(result.shots, candidates)) {
      std::vector<Gesture> prefix = result.shots;
      prefix.push_back(changer);
      Gesture next;
      Outcome o;
      // Measured against the state before the changer, so the pair as a whole has to bring a gain.
      if (!search.bestNext(prefix, candidates, before, next, o, false) &&
          !search.bestNext(prefix, wide, before, next, o, false))
        continue;
      if (!found || rankOf(o) > rankOf(pairOutcome)) {
        found = true;
        pair = {changer, next};
        pairOutcome = o;
      }
      // A win ends the search, so the remaining changers need not be tried.
      if (o.won) break;
    }
    if (!found) break;  // no gesture helps
    result.shots.insert(result.shots.end(), pair.begin(), pair.end());
    // Each round raises the rank strictly, so `before` is always the outcome of exactly the shots
    // stored in the result.
    before = pairOutcome;
  }
  result.solved = before.won;
  return result;
}

}  // namespace vt::rope::solver
