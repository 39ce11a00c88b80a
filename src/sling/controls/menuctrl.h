#pragma once
// The buttons of the cleared and failed panels (retry, next level, back to the level grid)
// and the link back to the world menu.

#include <string>

#include "engine/core/component.h"

namespace vt::sling {

class menuctrl : public Component {
 public:
  float currentAdDisplayTime = 0;

  void Load(int level);       // retry; the argument is not used
  void NextLevel(int level);  // the argument is not used
  void WorldComplete();
  void GoBack();

  // The level scene that follows `level` in play order (12 -> 113, 24 -> 213, 150 -> 13,
  // 224 -> 25, else the next number); empty for "the current scene again" is never returned.
  static std::string nextLevelScene(int level);
};

class GoToMainMenu : public Component {
 public:
  void GoToMenu();
};

}  // namespace vt::sling
