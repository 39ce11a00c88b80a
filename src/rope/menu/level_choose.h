#pragma once
// The rope game's level selection: a strip of pages of level buttons that slides one page per
// press of next or previous, the totals of perfect levels and scores, and the coins.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"

namespace vt::rope {

class LevelChoose : public Component {
 public:
  ObjectRef UI;
  ObjectRef Environment;
  ObjectRef ExitButton;
  ObjectRef Level;
  float limitedLeft = -38.4f;
  float limitedRight = 0;
  ObjectRef totalScoreText;
  ObjectRef totalStarText;
  float step = 12.8f;
  bool moving = false;
  float desX = 0;
  ObjectRef COINS;
  static inline std::vector<int> starsData;  // stars per level, indexed by level number

  void Awake() override;
  void Update() override;
  void Next();
  void Previous();
  void Back();
  void LoadTutorial();

 private:
  void slideBy(float delta);
};

// One level button; its object's name is the level number.
class LevelPick : public Component {
 public:
  ObjectRef levelText;
  ObjectRef levelLocked;
  ObjectRef levelStar;
  bool available = false;
  int levelNumber = 1;
  bool AssignDynamic = true;
  AsyncLoadPtr loadingOperation;

  void Start() override;
  void LoadLevel();
};

}  // namespace vt::rope
