/*
 * Runs the tutorial pages and hands over to the normal round. The done button serves both pages,
 * and which page is open is read from whether TutorialPanel is shown, not from a counter. Leaving
 * goes through GameScript's statics instead of loading a scene here.
 */
#include "src/sling/controls/game_play_controller_tut.h"

#include "engine/core/game_object.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/render/sprite_target.h"
#include "src/rope/game_manager.h"
#include "src/sling/controls/level_buildup.h"
#include "src/sling/game_manager.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {

void GamePlayControllerTut::GoBack() {
  rope::GameScript::sceneName = "LEVEL_SELECT_new";
  rope::GameScript::isGameOver = true;
}

void GamePlayControllerTut::Start() {
  gm = world().findObjectOfType<GameManager>();
}

void GamePlayControllerTut::UpdateScore() {
  score = saturatingAdd(score, 1);
}

void GamePlayControllerTut::doneSelected() {
  sound::click();
  if (isShown(TutorialPanel)) {
    // First press: only the page and the button's sprite change, and the return keeps the round
    // from starting.
    if (GameObject* done = doneBtn.get())
      if (auto* look = done->getComponent<SpriteTarget>()) look->showSprite(done2);
    setShown(TutorialPanel, false);
    setShown(PinchPanel, true);
    return;
  }
  setShown(pauseBtn, true);
  setShown(replayBtn, true);
  // Second press: the tutorial's objects go away before the ball moves and the pieces start to
  // appear.
  for (const ObjectRef* page : {&TutorialPanel, &PinchPanel, &doneBtn, &rewardBG})
    setShown(*page, false);
  if (GameManager* round = gm.get()) round->AnimateBirdToSlingshot();
  if (LevelBuildup* buildup = LevelBuildup::Instance.get())
    buildup->startCoroutine(buildup->BuildIt());
}

}  // namespace vt::sling
