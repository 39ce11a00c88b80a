#pragma once
// The monkey: plays random input from the running scene (the hub) on the fixed clock: taps on
// the buttons on screen (found through the UI tree, so it reaches every menu; most taps favour
// the button that led to the rarest screen), taps and drags anywhere, keys with the back key
// among them, and trips to the background. Some rope rounds it plays with the stored winning shots,
// as drags, so the screens after a win are reached too. It watches for errors caught by the world's
// guard, refused scene loads and dead ends: a screen that is not a level in play and whose scene
// and buttons no input has changed for 120 s.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vt {
class Engine;
class SceneManager;
}  // namespace vt

namespace vt::app {

// Every scene a player can meet: the game's table of scene names and each level's own scene,
// in name order. A run's summary lists the ones it never visited.
std::vector<std::string> gameScenes(const SceneManager& scenes);

// Scenes of the game whose opening operation no button or hand-over binds yet
// (`UIManager.NextScene`, `rewardad.NextScene`, `LevelMenuController.PlayGame(int)`): no input
// reaches them, so a run's summary names them apart instead of as unvisited. A test fails
// once one of them is bound, so the list cannot go stale.
inline constexpr std::string_view kScenesOpenedByNothing[] = {"AdViewScene", "All_LevelsCatapult",
                                                              "InterstitialAdScene"};

struct MonkeyConfig {
  long events = 0;
  uint64_t seed = 0;
  double deadEndSeconds = 120;
  double frameStep = 1.0 / 60;  // game time per frame; the monkey's timings are in seconds
};

struct MonkeyOutcome {
  // {"events", "frames", "seed", "scenes": {NAME: visits}, "firstVisitEvent":
  //  {NAME: events done when it first came}, "unvisited": [game scenes never
  //  visited, less the ones nothing opens], "openedByNothing": [those], "solvedRounds": rope rounds
  //  played with stored shots, "errors", "refusedLoads", "refused": the first refusals' messages,
  //  "quits", "deadEnd": null or {"scene", "buttons", "seconds"}, "ok"}
  nlohmann::json summary;
  bool ok = true;
};

class Monkey {
 public:
  // `step` runs one frame of the app; `command` runs a driver command (`relaunch` when the game
  // quits: the player opens the app again); `stop` tells the run to end early (a signal).
  Monkey(Engine& engine, MonkeyConfig config, std::function<void()> step,
         std::function<bool(const std::vector<std::string>&)> command,
         std::function<bool()> stop = {});
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;
  MonkeyOutcome run();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace vt::app
