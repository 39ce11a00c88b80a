#pragma once
// Plays one rope level headless through the engine, the same code path as the game: a fresh
// headless game, the level scene opened on the level, and drag gestures fed as press / move /
// release at screen fractions.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "src/rope/levels/rope_scenes.h"

namespace vt {
class Engine;
}  // namespace vt

namespace vt::harness {
class HeadlessGame;
}

namespace vt::rope::solver {

// A drag from the screen centre: `angle` is the aim in degrees (the drag runs the other
// way), `drag` its length in normalised screen units.
struct Gesture {
  float angle = 0;
  float drag = 0.2f;
  bool operator==(const Gesture&) const = default;
};

struct Outcome {
  bool won = false;
  bool failed = false;  // a victim died
  int rescued = 0;      // victims rescued
  int ropesCut = 0;     // rope segments whose hinge let go
  int arrowsLeft = 0;
  double gameSeconds = 0;
  uint64_t errors = 0;  // exceptions the error guard caught during the play; a sound level has 0
};

// Better outcomes compare greater: a win, then rescues, then no death, then ropes cut.
inline auto rankOf(const Outcome& o) {
  return std::make_tuple(o.won, o.rescued, !o.failed, o.ropesCut);
}

class LevelRunner {
 public:
  // Seconds of game time between one release and the next press.
  static constexpr float kSettleSeconds = 1.2f;
  static constexpr float kFinishSeconds = 3.0f;

  // Opens `level` in its level scene: by default a scene holding only that level (it plays
  // the same and opens far faster), or the whole scene of its range when the play goes on to
  // the next levels. Throws std::runtime_error when it cannot.
  explicit LevelRunner(int level, LevelScope scope = LevelScope::ChosenLevel);
  ~LevelRunner();
  LevelRunner(const LevelRunner&) = delete;
  LevelRunner& operator=(const LevelRunner&) = delete;

  // One shot, then kSettleSeconds of play.
  void shoot(const Gesture& gesture);
  // Plays on until the round is decided or `seconds` have passed.
  void finish(float seconds = kFinishSeconds);
  Outcome outcome() const;
  // Won or failed: what outcome() tells, without counting the ropes.
  bool decided() const;
  Engine& engine();

 private:
  void frames(int n);
  int level_;
  int victims_ = 0;
  std::unique_ptr<harness::HeadlessGame> game_;
};

// Plays `shots` on a fresh run of `level` and reports how it ended.
Outcome play(int level, const std::vector<Gesture>& shots,
             LevelScope scope = LevelScope::ChosenLevel);

}  // namespace vt::rope::solver
