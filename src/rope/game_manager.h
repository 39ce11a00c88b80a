#pragma once
// The rules of one rope round: arrows left, victims still hanging, the score and the round's
// state. Each level object carries one; the one that started last is `instance`, and every
// other part talks to it through the static properties and operations.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::gibbet {

class GameManager : public Component {
 public:
  enum class GameState { Menu = 0, Playing = 1, Pause = 2, Success = 3, Fail = 4 };

  // The round manager of the level now played; empty before any level starts.
  static inline Ref<GameManager> instance;
  // A won level moves on by itself instead of showing the success panel; nothing sets it.
  static inline bool immediateNext = false;

  int levelNumber = 1;
  int girlMustSave = 10;
  int arrowAvailable = 10;
  int perfectScore = 1000;
  int score = 0;
  std::string levelName;
  GameState state = GameState::Menu;

  void Start() override;
  void Update() override;

  void OutofArrow() {}
  void CheckHighScore();
  void CheckLevelPassed();

  // Static properties; with no instance they read 0 / Menu and writes are dropped.
  static int girlCurrent();
  static void setGirlCurrent(int value);
  static int arrowCurrent();
  static void setArrowCurrent(int value);
  static GameState CurrentState();
  static int Score();
  static void setScore(int value);
  static int HighScore();
  static void setHighScore(int value);
  // True when the score reaches perfectScore; then also stores the level's perfect mark.
  static bool isPerfect();

  static void ArrowFinish();
  static void Rescued();
  static void Fail();

 private:
  void rescuedOne();
  void arrowFinished();
  void failed();
};

}  // namespace vt::gibbet

namespace vt::rope {

// Flags through which the rope result screens ask the ad component for an interstitial
// followed by the next level or a replay.
class GibbetGameScript : public Component {
 public:
  static inline bool isGameOver = false;
  static inline bool isReplay = false;
  void Start() override;
  void GameOver();
};

// The slingshot game's twin of GibbetGameScript, with the scene to load after a replay.
class GameScript : public Component {
 public:
  static inline bool isGameOver = false;
  static inline bool isReplay = false;
  static inline std::string sceneName = "LEVEL_SELECT_new";
  void Start() override;
  void GameOver();
};

}  // namespace vt::rope
