/*
 * Carries the rope game from a finished or restarted level to the next one. Update polls the
 * request flags of GibbetGameScript, asks whether an interstitial is due, and either goes on at
 * once or shows the ad first; both ways end in advance or replay. Latches keep a request that
 * waits for its ad from being decided again each frame. The rewarded video runs separately and
 * leaves its result in GiveReward.
 */
#include "src/rope/gad_script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/rope/ads/reward_ads.h"
#include "src/rope/ads/rope_ads.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/ui_manager.h"

namespace vt::rope {

namespace {
constexpr const char* kTag = "@Veltrane : ";
}

// The gap shrinks as levels rise: level 2 gives 120, level 3 gives 90, level 15 gives 75 and level
// 31 onwards 50.
float GAdScript::gapForLevel(int level, float previous) {
  if (level <= 0) return previous;
  if (level <= 2) return 120;
  if (level <= 10) return 90;
  if (level <= 20) return 75;
  if (level <= 30) return 60;
  return 50;
}

bool GAdScript::interstitialDue() {
  Global::AdInterval = gapForLevel(LevelsHandler_Gibbet::level, Global::AdInterval);
  // The comparison is strict: at level 5, with the last ad at time 100, an ad becomes due only
  // after 190.
  return Time::time() - Global::lastAdDisplayTime > Global::AdInterval;
}

void GAdScript::Start() {
  instance = this;
  if (World* world = World::current()) {
    gm = world->findObjectOfType<gibbet::GameManager>();
    UIMngr = world->findObjectOfType<UIManager>();
  }
  hasShownAdOneTime = false;
  hasShownReplayAd = false;
  RewardLoaded = false;
  GiveReward = false;
}

void GAdScript::Update() {
  RewardLoaded = ropeAds::rewardedReady();
  // Each next-level request is decided once: the decision is taken when the request is
  // raised and released when the level has moved on, so every press advances exactly once.
  if (GibbetGameScript::isGameOver && !hasShownAdOneTime) {
    // The latch is set before the decision because advance clears it. Set afterwards, it would
    // stay on and block the next level's request.
    hasShownAdOneTime = true;
    if (!interstitialDue())
      advance();
    else
      invoke("ShowInterstitialAd", 0.4f);
  }
  if (GibbetGameScript::isReplay) {
    if (!hasShownReplayAd) {
      // replay does not clear this latch; Start does, when the scene has been loaded again.
      hasShownReplayAd = true;
      // Remembers the restart by itself, so closing the ad still replays if isReplay was cleared
      // in the meantime.
      replaying_ = true;
      if (!interstitialDue())
        replay();
      else
        invoke("ShowInterstitialAd", 0.4f);
    }
  }
}

void GAdScript::ShowInterstitialAd() {
  if (!USELESS) {
    logError("ads", "{}No Ads Available", kTag);
    // Calling the close handler directly keeps the level flow moving when no ad is shown.
    // lastAdDisplayTime stays unchanged, so the gap keeps counting from the last ad.
    Interstitial1_OnAdClosed();
    return;
  }
  logError("ads", "{}Show google interstitial", kTag);
  Global::lastAdDisplayTime = Time::time();
  Ref<GAdScript> self = this;
  ropeAds::showInterstitial([self] {
    // The component may be gone when the ad closes, so the reference is tested first.
    if (self) self->Interstitial1_OnAdClosed();
  });
}

void GAdScript::Interstitial1_OnAdClosed() {
  if (GibbetGameScript::isGameOver)
    advance();
  else if (replaying_ || GibbetGameScript::isReplay)
    replay();
}

void GAdScript::advance() {
  GibbetGameScript::isGameOver = false;
  hasShownAdOneTime = false;
  LevelsHandler_Gibbet::NextLevel();
  UIManager::ShowAdvancedLevel();
}

void GAdScript::replay() {
  GibbetGameScript::isReplay = false;
  replaying_ = false;
  Engine* engine = Engine::current();
  if (!engine) return;
  // The level scene opens on "mychoosenlvl"; it is the level in front of the player that
  // opens again, not the one the scene was entered with.
  store_keys::myChoosenLvl.write(LevelsHandler_Gibbet::level);
  engine->scenes().loadScene(engine->scenes().activeSceneName());
}

namespace {
void hideRewardOffer(UIManager* ui) {
  if (ui && ui->OutOfArrow) ui->OutOfArrow->setActive(false);
  if (GRewardPopUp::RewardPopupObj) GRewardPopUp::RewardPopupObj->setActive(false);
}
}  // namespace

void GAdScript::WatchRewardVideo() {
  if (!RewardLoaded) {
    hideRewardOffer(UIMngr.get());
    if (UIManager* ui = UIMngr.get()) {
      logError("ads", "{}No Reward videos available GAdScript", kTag);
      ui->ShowGameFail();
    }
    return;
  }
  Ref<GAdScript> self = this;
  ropeAds::showRewardedVideo([self](bool completed) {
    // The flag is static, so a completed video counts even if this component is gone. It must be
    // set before the handler below reads it.
    if (completed) GiveReward = true;
    if (self) self->HandleRewardBasedVideoClosed();
  });
}

void GAdScript::HandleRewardBasedVideoClosed() {
  UIManager* ui = UIMngr.get();
  hideRewardOffer(ui);
  logError("ads", "{}Rewardclosed GAdScript", kTag);
  if (!GiveReward) {
    if (ui) ui->ShowGameFail();
    return;
  }
  // The granted arrows are announced for a moment.
  if (GRewardPopUp::RewardPopupObj) {
    GRewardPopUp::RewardPopupObj->setActive(true);
    startCoroutine(hideRewardPopupLater());
  }
}

Co GAdScript::hideRewardPopupLater() {
  co_await WaitForSeconds{1.5f};
  // The popup is looked up again because it may have disappeared during the wait.
  if (GRewardPopUp::RewardPopupObj) GRewardPopUp::RewardPopupObj->setActive(false);
}

}  // namespace vt::rope
