#pragma once
// Plays slingshot levels through the real input path, as a player would: waits for each ball
// to sit on the slingshot, presses, drags by the pull and releases, then waits for the throw
// to end. Used by the replay test, the solver and the benchmark. Frames are one fixed step.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vt {
class Engine;
class InputSystem;
}  // namespace vt

namespace vt::harness {
class HeadlessGame;
}

namespace vt::sling::bot {

// Where the ball is pulled: `angle` in degrees of the pull from the rest point (180 pulls
// straight back to the left; the throw goes the opposite way) and `distance` in world units.
struct Pull {
  float angle = 200;
  float distance = 1.5f;
  bool operator==(const Pull&) const = default;
};

struct PlayResult {
  int level = 0;
  bool cleared = false;
  bool failed = false;  // the failed panel or the extra-ball offer is showing
  int stars = 0;        // "level"+N after the play
  int count = 0;        // bottles counted
  int throws = 0;
  double gameSeconds = 0;
  uint64_t frames = 0;
  uint64_t errors = 0;  // exceptions the error guard caught during the play; a sound level has 0
};

class LevelPlayer {
 public:
  // Both must outlive the player; the engine needs the slingshot scenes registered.
  LevelPlayer(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {}

  // Loads "LEVEL<N>" and runs it until its first frames are done; false when it cannot load.
  bool load(int level);
  // Runs frames until a ball sits on the slingshot ready for a pull; false when the round
  // ended (or `timeout` seconds passed) first.
  bool waitForBall(float timeout = 20);
  void pull(Pull p);
  // Runs frames until the round brings the next ball or decides the level.
  void waitForThrowEnd(float timeout = 30);
  // Loads the level, throws the pulls in order while balls come, and lets the round decide.
  PlayResult play(int level, const std::vector<Pull>& pulls);
  PlayResult result(int level) const;
  const std::string& lastError() const { return error_; }

 private:
  void frame();
  bool decided() const;
  Engine& engine_;
  InputSystem& input_;
  std::string error_;
  uint64_t frames_ = 0;
  int throws_ = 0;
};

// A fresh headless game (app/headless_game.h). The physics engine's contact order depends on
// the history of the world it runs in, so a play that must repeat exactly starts in a sandbox
// of its own.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Engine& engine();
  LevelPlayer& player() { return *player_; }

 private:
  std::unique_ptr<harness::HeadlessGame> game_;
  std::unique_ptr<LevelPlayer> player_;
};

// Plays the level in a new sandbox with the round's records reset and an empty store.
PlayResult playFresh(int level, const std::vector<Pull>& pulls);

}  // namespace vt::sling::bot
