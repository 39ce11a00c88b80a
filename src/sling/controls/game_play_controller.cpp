/*
 * Handles the in-level buttons by changing shared state: the time scale, the counters in Global,
 * the stored sound switch and which objects are shown. pause() and resume() are a pair that swap
 * the pause panel with the two level buttons. The home buttons load the level grid directly, while
 * replay only leaves a request in the rope game's GameScript.
 */
#include "src/sling/controls/game_play_controller.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/sling/analytics.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {

void showSoundButtons(const ObjectRef& sound, const ObjectRef& mute) {
  const IntKey& key = store_keys::slingSound;
  bool on = !key.exists() || key.read() == 1;
  // `on` is worked out before this write, and a missing key already counts as on, so the button
  // shown and the stored value agree.
  if (!key.exists()) key.write(1);
  setShown(sound, on);
  setShown(mute, !on);
}

void GamePlayController::Awake() {
  Application::setTargetFrameRate(60);
}

void GamePlayController::Start() {
  showSoundButtons(sound, mute);
}

void GamePlayController::Load(int) {
  Global::tutorialDisplaye = true;
  Global::noOfTries = saturatingAdd(Global::noOfTries, 1);
  sound::click();
  Time::setTimeScale(1);
  Global::retryCount = saturatingAdd(Global::retryCount, 1);
  // Nothing is loaded here: the scene name and the replay flag stay in GameScript's statics as a
  // request.
  rope::GameScript::sceneName = "LEVEL" + std::to_string(Global::currentLevel);
  rope::GameScript::isReplay = true;
}

void GamePlayController::GoBack() {
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  sound::click();
  sendAnalytics(Global::world + "_HomeButton", "HomeLevel", Global::currentLevel);
  // pause() may have left the time scale at 0, so it goes back to 1 before the scene changes.
  Time::setTimeScale(1);
  loadScene("LEVEL_SELECT_new");
}

void GamePlayController::GoToMain() {
  sound::click();
  Time::setTimeScale(1);
  loadScene("LEVEL_SELECT_new");
}

void GamePlayController::UpdateScore() {
  score = saturatingAdd(score, 1);
}

void GamePlayController::pause() {
  sound::click();
  Time::setTimeScale(0);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  setShown(gamePausePanel, true);
}

void GamePlayController::resume() {
  sound::click();
  Time::setTimeScale(1);
  setShown(gamePausePanel, false);
  setShown(pauseBtn, true);
  setShown(replayBtn, true);
}

void GamePlayController::Sound() {
  sound::click();
  setShown(sound, true);
  setShown(mute, false);
  store_keys::slingSound.write(1);
}

void GamePlayController::Mute() {
  sound::click();
  setShown(sound, false);
  setShown(mute, true);
  store_keys::slingSound.write(0);
}

}  // namespace vt::sling
