/*
 * Decides at the end of a level and at a replay whether an interstitial comes first, and passes
 * rewarded-video results to the round. Update polls the GameScript flags; each decision either
 * schedules the ad 0.4 s later or goes straight on. Interstitial_OnAdClosed then shows the end
 * buttons or reloads the scene. The watch methods must set `continueReward` and the game state
 * before the video starts, because HandleRewardBasedVideoClosed reads both.
 */
#include "src/sling/ads/ad_script.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "src/core/global.h"
#include "src/rope/game_manager.h"
#include "src/sling/ads/ad_layer.h"
#include "src/sling/ads/pop_up_manager.h"
#include "src/sling/analytics.h"
#include "src/sling/controls/menuctrl.h"
#include "src/sling/game_manager.h"
#include "src/sling/round_rules.h"
#include "src/sling/scene_util.h"

namespace vt::sling {

using rope::GameScript;

float AdScript::gapFor(int level, float previous) {
  // On level 1 the gap is 0 until the launch ad has been shown; after that, const1 is added to the
  // previous gap, so 30 with a const1 of 20 would give 50.
  if (level == 1) return Global::isLaunchAdDisplayed ? previous + Global::const1 : 0;
  if (level >= 2 && level <= 4) return Global::AdGap1;
  if (level >= 5 && level <= 12) return Global::AdGap2;
  if (level >= 113 && level <= 151) return Global::AdGap3;
  if ((level >= 13 && level <= 36) || (level >= 213 && level <= 225)) return Global::AdGap4;
  // Levels outside the listed ranges, such as 37 to 112, keep the gap of the last decision. Going
  // from level 36 to 37 therefore stays on AdGap4.
  return previous;
}

bool AdScript::interstitialDue(float now) {
  Global::AdInterval = gapFor(Global::currentLevel, Global::AdInterval);
  // The comparison is strict: with the last ad at 100 and an interval of 30, a time of 130 is not
  // yet due, while 130.5 is.
  return now - Global::lastAdDisplayTime > Global::AdInterval;
}

std::string AdScript::continueScene(int level) {
  return menuctrl::nextLevelScene(level);
}

void AdScript::Start() {
  // The flag is static and would carry over from the previous level's scene. Update sets it again
  // once a video is ready.
  rewardLoaded = false;
  gm = world().findObjectOfType<GameManager>();
  hasShownAdOneTime = false;
  hasShownReplayAd = false;
  LoadInterstitial();
}

void AdScript::Update() {
  // The ad layer's readiness is the offer's availability.
  bool ready = ad_layer::rewardedReady();
  if (ready) RewardedTest();
  Global::isRewardVidAvail = ready;
  // After the level's number of tries (a tuning value) a ready video may skip the level.
  if (ready && Global::noOfTries >= rules::retryTier(Global::currentLevel))
    Global::isSkipActive = true;

  float now = Time::time();
  if (GameScript::isGameOver && !hasShownAdOneTime) {
    // isGameOver can stay true for many frames, so this latch limits the decision to one per
    // scene. Without it, each frame would schedule another ad or show the buttons again.
    hasShownAdOneTime = true;
    currentAdDisplayTime = now;
    if (interstitialDue(now))
      invoke("showInterstitialAd", 0.4f);
    else
      showEndButtons();
  }
  if (GameScript::isReplay && !hasShownReplayAd) {
    hasShownReplayAd = true;
    currentAdDisplayTime = now;
    if (interstitialDue(now))
      invoke("showGoogleInterstetial", 0.4f);
    else
      loadScene(GameScript::sceneName);
  }
}

void AdScript::showEndButtons() {
  GameManager* round = gm.get();
  if (!round) return;
  for (const ObjectRef* button : {&round->retry, &round->menu, &round->failMenu, &round->failRetry})
    setShown(*button, true);
}

void AdScript::showInterstitialAd() {
  currentAdDisplayTime = Time::time();
  // The callback may run after this component is gone, so it holds a Ref and does nothing if the
  // object no longer exists.
  Ref<AdScript> self(this);
  auto closed = [self] {
    if (AdScript* ads = self.get()) ads->Interstitial_OnAdClosed();
  };
  // When the layer refuses, `closed` is not run, so the follow-up is called here. Otherwise the
  // player would be left without end buttons or a reload.
  if (!ad_layer::showInterstitial(closed)) Interstitial_OnAdClosed();
}

void AdScript::showGoogleInterstetial() {
  // A replay that finds an ad due must still reload the level once the ad is gone.
  showInterstitialAd();
}

void AdScript::LoadInterstitial() {
  Interstitial_OnAdClosed();
}

void AdScript::Interstitial_OnAdClosed() {
  if (GameScript::isGameOver) showEndButtons();
  if (GameScript::isReplay) loadScene(GameScript::sceneName);
}

void AdScript::showRewardedVideo() {
  Ref<AdScript> self(this);
  bool shown = ad_layer::showRewarded([self](bool watchedToEnd) {
    // Must be set before the closed handler runs, since that handler marks any other state as an
    // incomplete video.
    if (watchedToEnd) GameManager::gameState = GameState::RewardedBall;
    if (AdScript* ads = self.get()) ads->HandleRewardBasedVideoClosed();
  });
  // `rewardLoaded` is not cleared when readiness drops, so the layer can still refuse here. A
  // refusal ends like a video that was not watched to the end.
  if (!shown) HandleRewardBasedVideoClosed();
}

void AdScript::watchRewardVideo() {
  sendAnalytics(" WatchReward ", "WatchReward", Global::currentLevel);
  if (!rewardLoaded) return;
  hideSkipRewardBtn = true;
  continueReward = false;
  GameManager::gameState = GameState::Rewared_Video_Started;
  showRewardedVideo();
}

void AdScript::watchSkipLevelRewardVideo() {
  sendAnalytics(" WatchSkipLevelReward ",
                "WatchSkipLevelReward" + std::to_string(Global::currentLevel),
                Global::currentLevel);
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  if (!rewardLoaded) return;
  hideSkipRewardBtn = false;
  continueReward = false;
  GameManager::gameState = GameState::Rewared_Video_Started;
  showRewardedVideo();
}

void AdScript::watchContinueRewardedVideo() {
  sendAnalyticsAlways(" WatchContinueReward ", "WatchContinueReward", Global::currentLevel);
  if (!rewardLoaded) return;
  // Restarts the interstitial gap from this moment, so the next interstitial is measured from the
  // video.
  Global::lastAdDisplayTime = Time::time();
  continueReward = true;
  GameManager::gameState = GameState::Rewared_Video_Started;
  showRewardedVideo();
}

void AdScript::HandleRewardBasedVideoClosed() {
  // For a reward inside the round, only the state changes and the round reacts to it. The continue
  // reward instead closes its popup and loads the next scene, whether or not the video was watched
  // to the end.
  if (!continueReward) {
    if (GameManager::gameState != GameState::RewardedBall)
      GameManager::gameState = GameState::Rewared_Video_InCompleted;
    return;
  }
  setShown(PopUpManager::continueVideoPup, false);
  Global::isContinuePopActive = false;
  loadThroughLoader(continueScene(Global::currentLevel));
}

void AdScript::RewardedTest() {
  rewardLoaded = true;
}

}  // namespace vt::sling
