#pragma once
// The two-page tutorial of level 1: its done button turns the page, then brings the first
// ball and starts the build-up.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace vt::sling {

class GameManager;

class GamePlayControllerTut : public Component {
 public:
  Sprite done2;  // the done button's look on the second page
  int score = 0;
  ObjectRef pauseBtn, replayBtn, doneBtn, rewardBG, TutorialPanel, PinchPanel;
  Ref<GameManager> gm;

  void GoBack();
  void Start() override;
  void UpdateScore();
  void doneSelected();
};

}  // namespace vt::sling
