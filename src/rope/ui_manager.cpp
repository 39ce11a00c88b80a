/*
 * Runs the level's screen layer: it delays and swaps the result panels, pays and counts up the win
 * coins, and handles the panel buttons. Awake() hides the panels and applies the stored sound;
 * Start() publishes this object as `instiance`, which ShowAdvancedLevel() and ShowRewardPop() use.
 * Results arrive through ShowGameSuccess(), ShowGameFail() or ShowOutOfArrow(), whose coroutines
 * wait first and then check the state again before showing a panel. Replay, and advancing below
 * level 74, is requested by raising a flag on GibbetGameScript.
 */
#include "src/rope/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "src/core/global_value.h"
#include "src/core/scene_load.h"
#include "src/core/store_keys.h"
#include "src/rope/ads/rope_ads.h"
#include "src/rope/gad_script.h"
#include "src/rope/game_manager.h"
#include "src/rope/hud_ui.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui/set_shown.h"

namespace vt::rope {

namespace {
// A panel that is active itself but sits under an inactive parent counts as not shown.
bool shown(const ObjectRef& panel) {
  return panel && panel->activeInHierarchy();
}
}  // namespace

void UIManager::addCoins(int amount) {
  store_keys::coins.write(saturatingAdd(store_keys::coins.read(), amount));
}

void UIManager::Awake() {
  setListenerVolume(store_keys::sound.read() == 0 ? 0.0f : 1.0f);
  setShown(GameSuccess, false);
  setShown(GameFail, false);
  setShown(OutOfArrow, false);
  GameSuccessStatic = GameSuccess;
  GameFailStatic = GameFail;
  coinbool = false;
  store_keys::applyFirstLaunchSound();
  // Read a second time, so that a value stored by applyFirstLaunchSound() already holds in this
  // scene.
  setListenerVolume(store_keys::sound.read() != 0 ? 1.0f : 0.0f);
  ropeAds::initialise();
  ropeAds::showRatePopupIfDue();
  startCoroutine(forfacebookads());
}

void UIManager::Start() {
  instiance = this;
}

Co UIManager::forfacebookads() {
  co_await WaitForSeconds{5};
  ropeAds::showBottomBanner();
}

void UIManager::CloseTurorialPopup() {
  setShown(TutorialPopup, false);
  Time::setTimeScale(1);
}

void UIManager::Update() {
  for (auto [star, image] :
       {std::pair{&star1, &starimg1}, {&star2, &starimg2}, {&star3, &starimg3}})
    if (shown(*star) && *image) (*image)->color = starcolor1;
  timercoin += Time::deltaTime();
  // The shown total chases the stored coins by 10 every 0.05 s: a win's 100 coins take ten steps,
  // about half a second. The saturating add matters near the integer limit, where a wrapped total
  // would turn negative and start counting up again.
  if (timercoin >= timercontrollercoin && total_coins < store_keys::coins.read()) {
    total_coins = saturatingAdd(total_coins, 10);
    timercoin = 0;
  }
  std::string coins = std::to_string(total_coins);
  setText(cointxt.get(), coins);
  setText(cointextagainforwin.get(), coins);
}

void UIManager::OnApplicationPause(bool pause) {
  if (!pause || LevelsHandler_Gibbet::level != 1) return;
  // A failed analytics call is only logged, so it can't disturb the app on its way to the
  // background.
  try {
    Analytics::send("_DeviceHome",
                    {{"DeviceHome", std::to_string(gibbet::GameManager::arrowCurrent())}});
  } catch (const std::exception& e) {
    logWarning("analytics", "{}", e.what());
  }
}

// Only the panel waits half a second; the labels and the 100 coins are handled at once. Each call
// pays again, so call it once per win.
void UIManager::ShowGameSuccess() {
  startCoroutine(ShowGameUI(0.5f, GameSuccess.get()));
  setText(LevelNoText_success.get(), std::to_string(GlobalValue::Gibbets_CurrentLevel));
  setText(GameOverText_success.get(), "Level Finished");
  addCoins(100);
}

// Stores 0, the value Awake() turns into a silent listener, and swaps the two button objects.
// Soundoff() is the reverse and stores 1.
void UIManager::Soundon() {
  store_keys::sound.write(0);
  setShown(soundon, false);
  setShown(soundoff, true);
}

void UIManager::Soundoff() {
  store_keys::sound.write(1);
  setShown(soundon, true);
  setShown(soundoff, false);
}

void UIManager::ShowGameFail() {
  startCoroutine(ShowGameUI(0.5f, GameFail.get()));
  setText(LevelNoText_fail.get(), std::to_string(GlobalValue::Gibbets_CurrentLevel));
  setText(GameOverText_fail.get(), "Level Failed");
}

void UIManager::ShowOutOfArrow() {
  startCoroutine(ShowOutOfArrowDelay(3));
}

Co UIManager::ShowGameUI(float time, GameObject* panel) {
  // Held as a reference because the panel may be destroyed during the wait, which would leave the
  // raw pointer dangling.
  ObjectRef target = panel;
  co_await WaitForSeconds{time};
  if (!target) co_return;
  // One result panel at a time: a later one takes the place of the one shown.
  for (const ObjectRef& other : {GameSuccess, GameFail, OutOfArrow})
    if (other && other != target) other->setActive(false);
  target->setActive(true);
  playSfx(target == GameSuccess ? soundSuccess : soundFail);
}

Co UIManager::ShowOutOfArrowDelay(float time) {
  co_await WaitForSeconds{time};
  // The last arrow may still win the level during the wait; the success panel then stays and the
  // offer is dropped.
  if (shown(GameSuccess)) co_return;
  if (OutOfArrow && !OutOfArrow->activeSelf()) OutOfArrow->setActive(true);
  // With a reward ready, the offer follows 0.3 s later. Without one the round is lost:
  // ShowGameFail() waits its own half second, and the failure panel then replaces this one.
  if (GAdScript::RewardLoaded)
    invoke("ShowRewardPop", 0.3f);
  else
    ShowGameFail();
}

void UIManager::ShowRewardPop() {
  UIManager* current = instiance ? instiance.get() : this;
  // Checked again because a win can also arrive in the 0.3 s before this delayed call.
  if (!shown(current->GameSuccess)) setShown(OutOfArrow, true);
  if (overaudio) overaudio->play();
}

void UIManager::RestartGame() {
  int level = LevelsHandler_Gibbet::level;
  if (level == 1) {
    try {
      Analytics::send("Replay_GameoverPanel", {{"ReplayGameover", std::to_string(level)}});
    } catch (const std::exception& e) {
      logWarning("analytics", "{}", e.what());
    }
  }
  // The replay is only requested here; this method reloads nothing itself.
  GibbetGameScript::isReplay = true;
}

void UIManager::RestartFirstLevel() {
  Time::setTimeScale(1);
  ropeAds::showInterstitial();
  int level = store_keys::lvlNumber.read();
  store_keys::myChoosenLvl.write(level);
  // Levels 1 to 90 go on to their loading screen; 0 or 91 would end here.
  if (level < 1 || level > 90) return;
  if (Engine* engine = Engine::current())
    loadingOperation =
        engine->scenes().loadSceneAsync(LevelsHandler_Gibbet::loadingScreenFor(level));
}

void UIManager::WatchReward() {
  if (GAdScript* ads = GAdScript::instance.get())
    ads->WatchRewardVideo();
  else
    ShowGameFail();
}

void UIManager::DontWatchVideo() {
  ShowGameFail();
}

void UIManager::Home() {
  // A level left from the clock-stopping pause must not keep the clock stopped.
  Time::setTimeScale(1);
  loadScene("loadscreentomenu");
}

void UIManager::NextLevel() {
  // Emptied first, so the list refers only to the pieces removed by this press.
  bottlePieces.clear();
  if (World* world = World::current())
    for (GameObject* piece : world->findGameObjectsWithTag("pig")) {
      bottlePieces.emplace_back(piece);
      world->destroy(*piece);
    }
  // One advance per press: below 74 the ad component advances (after an interstitial when
  // one is due); from 74 on no request is raised, so the press advances by itself.
  if (LevelsHandler_Gibbet::level < 74) {
    GibbetGameScript::isGameOver = true;
  } else {
    setText(GameOverText_success.get(), " ALL Levels Finished");
    LevelsHandler_Gibbet::NextLevel();
    if (UI* hud = UI::current()) hud->ShowLevelName();
  }
  setShown(guifor, false);
  // The count is kept in the store between presses. From 0, two presses leave 1 and then 2; the
  // third makes 3, shows an interstitial and sets the count back to 0.
  int presses = store_keys::adsAfter.read() + 1;
  store_keys::adsAfter.write(presses);
  if (presses > 2) {
    ropeAds::showInterstitial();
    store_keys::adsAfter.write(0);
  }
}

void UIManager::NextScene() {
  loadScene("AdViewScene");
}

void UIManager::ShowAdvancedLevel() {
  if (UIManager* ui = instiance.get()) setShown(ui->GameSuccess, false);
  if (UI* hud = UI::current()) hud->ShowLevelName();
}

}  // namespace vt::rope
