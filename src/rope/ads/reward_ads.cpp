/*
 * Connects buttons and panels to the ad calls. A completed rewarded video moves the game to the
 * next level, and a popup is created hidden and published through a static reference. The exit
 * flow runs over several steps: a click raises a flag, the next update that sees it requests an
 * interstitial, and the closing callback opens the panel.
 */
#include "src/rope/ads/reward_ads.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "src/core/global.h"
#include "src/rope/ads/rope_ads.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/ui_manager.h"

namespace vt::rope {

void rewardad::Awake() {
  ropeAds::initialise();
}

void rewardad::Update() {
  isLoaded = ropeAds::rewardedReady();
  // Polled on each update, so the button follows the video's readiness in both directions.
  if (auto* button = gameObject().getComponent<Button>()) button->interactable = isLoaded;
}

void rewardad::Rewarded() {
  Ref<rewardad> self = this;
  ropeAds::showRewardedVideo([self](bool completed) {
    if (self) self->CompleteMethod(completed);
  });
}

void rewardad::CompleteMethod(bool completed) {
  // Set whether or not the video was completed; only a completed one goes on to the next level.
  didClose = true;
  if (!completed) return;
  logInfo("ads", "coins added");
  if (UIManager* ui = uimanagerscript.get()) ui->NextLevel();
}

void rewardad::NextScene() {
  if (Engine* engine = Engine::current()) engine->scenes().loadScene("InterstitialAdScene");
}

void GRewardPopUp::Start() {
  if (!RewardPopup.valid()) return;
  Placement under;
  under.parent = &gameObject();
  GameObject* popup = instantiate(RewardPopup, under);
  if (!popup) return;
  // Hidden before the static reference is set, so whoever reads that reference finds the popup
  // inactive.
  popup->setActive(false);
  RewardPopupObj = popup;
}

void AdScriptExit::Start() {
  rewardLoaded = false;
  hasShownAdOneTime = false;
  // The statics are shared by all instances, so the last one started decides which panel and
  // button the ad callback switches.
  ExitPanelStatic = ExitPanel;
  ExitButtonStatic = ExitButton;
}

void AdScriptExit::Update() {
  if (Input::getKeyDown(KeyCode::Escape) && LevelsHandler_Gibbet::level == 1)
    Analytics::send("Exit_Level1",
                    {{"ExitLeve1", std::to_string(gibbet::GameManager::arrowCurrent())}});
  // The back key answers "no" on the open exit panel; elsewhere it belongs to the menus.
  if (ExitPanel && ExitPanel->activeInHierarchy() && Input::takeBackKey()) {
    // Returning here leaves a pending exit click in its flag for a later update.
    hideExitPanel();
    return;
  }
  if (!isExitClick_G) return;
  // Cleared before the ad is requested, so one click leads to one request.
  isExitClick_G = false;
  hasShownAdOneTime = true;
  Ref<AdScriptExit> self = this;
  ropeAds::showInterstitial([self] {
    if (self) self->InterstitialExit_OnAdClosed();
  });
}

void AdScriptExit::showExitPanel() {
  // Despite the name, the panel does not open here; Update() picks up the flag and the panel
  // follows once the ad has closed.
  isExitClick_G = true;
}

void AdScriptExit::hideExitPanel() {
  if (ExitPanel) ExitPanel->setActive(false);
  if (ExitButton) ExitButton->setActive(true);
}

void AdScriptExit::quit() {
  int level = LevelsHandler_Gibbet::level;
  if (Global::useAnalytics)
    Analytics::send(std::to_string(level) + "- EXIT ", {{"LEVEL", std::to_string(level)}});
  Application::quit();
}

void AdScriptExit::InterstitialExit_OnAdClosed() {
  // The panel and the exit button swap places: one is shown while the other is hidden, and
  // hideExitPanel() does the reverse.
  if (ExitPanelStatic) ExitPanelStatic->setActive(true);
  if (ExitButtonStatic) ExitButtonStatic->setActive(false);
}

}  // namespace vt::rope
