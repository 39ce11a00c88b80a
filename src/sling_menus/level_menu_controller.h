#pragma once
// The slingshot level grid ("LEVEL_SELECT_new"): one grid per world, each level button with a
// lock overlay and four star rows; levels open in a fixed chain as earlier ones are cleared.

#include <array>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling_menus {

// Every slingshot level in play order by world: 1-36, 113-150, 213-224.
std::span<const int> allLevels();
// The position of `level` in allLevels(); -1 for a number that is no level.
int levelIndex(int level);

class LevelMenuController : public Component {
 public:
  struct LevelButton {
    ObjectRef lock;                 // "lock" + N
    std::array<ObjectRef, 4> rows;  // "level" + N + "_0star" ... "_3star"
  };
  static constexpr int kLevelCount = 86;
  std::array<LevelButton, kLevelCount> buttons;
  ObjectRef nStarCount, dStartCount, sStarCount;
  ObjectRef nWorld, sWorld, dWorld;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // PlayGame2 ... PlayGame36 (level 6's is loadLevel6): opens its level unless locked.
  void playListed(int level);
  void LoadLevel(int level);
  void openLevel1();  // the level-1 button: level 1 is always open
  void PlayGame(int _level);
  void GoBack();
  void GoToMenu();

  LevelButton* button(int level);

 private:
  void showCleared(int level, bool opensNext);
  void open(int level);
  void leaveToMenu();
};

}  // namespace vt::sling_menus
