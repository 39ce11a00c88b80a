/*
 * Runs the world menu: it totals the stored stars, shows which worlds they unlock and swaps panels
 * as buttons are pressed. Start launches openMenu as a coroutine, because it may have to wait for
 * the tuning download. PlayGame compares the totals again on each press instead of trusting the
 * lock pictures. Global::world carries the chosen world to the level grid, and
 * Global::fromLevelSelection, set there, brings the player back to the world panel.
 */
#include "src/sling_menus/main_menu_controller.h"

#include "engine/core/application.h"
#include "engine/core/saturating.h"
#include "engine/input/input.h"
#include "engine/services/analytics.h"
#include "engine/services/store_links.h"
#include "src/ads/outreach_settings.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/controls/game_play_controller.h"
#include "src/sling/presentation.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"
#include "src/sling_menus/tuning_download.h"
#include "src/text/world_menu_texts.h"

namespace vt::sling_menus {

using sling::isShown;
using sling::setShown;
namespace texts = text::MainMenuController;

namespace {

// Both ends are included. The saturating sum keeps absurdly large stored numbers from overflowing
// the total.
int sumStars(int from, int to) {
  int total = 0;
  for (int level = from; level <= to; ++level)
    total = saturatingAdd(total, store_keys::slingLevelStars(level).read());
  return total;
}

void writeNumber(const ObjectRef& label, int value) {
  sling::look::setText(label.get(), std::to_string(value));
}

void analytics(const std::string& name, const std::string& key, const std::string& value) {
  if (Global::useAnalytics) Analytics::send(name, {{key, value}});
}

}  // namespace

// The world's levels lie in two separate number ranges, 50 levels together, so three stars on each
// make 150.
int MainMenuController::getNatureStars() {
  return saturatingAdd(sumStars(1, 12), sumStars(113, 150));
}
// 24 levels, so three stars on each make 72.
int MainMenuController::getDesertStars() {
  return saturatingAdd(sumStars(13, 24), sumStars(213, 224));
}
int MainMenuController::getSnowStars() {
  return sumStars(25, 36);
}
bool MainMenuController::isDesserUnlock() {
  // The same limit as the `>= 80` in PlayGame; change both together, or the lock picture and the
  // button will disagree.
  return getNatureStars() > 79;
}
bool MainMenuController::isSnowUnlock() {
  // Snow depends on the desert total, not on nature's, and matches the `>= 40` in PlayGame.
  return getDesertStars() > 39;
}

void MainMenuController::Start() {
  startCoroutine(openMenu());
}

Co MainMenuController::openMenu() {
  if (Global::fromLevelSelection) {
    setShown(UIComponents, false);
    setShown(WorldPanel, true);
    // The flag is used up here, so a later visit that does not come from the level grid starts on
    // the main buttons.
    Global::fromLevelSelection = false;
  }
  fillLabels();
  writeNumber(nStarCount, getNatureStars());
  writeNumber(dStartCount, getDesertStars());
  writeNumber(sStarCount, getSnowStars());
  // These blocks only unlock; the locked look has to come from the scene itself.
  if (isDesserUnlock()) {
    setShown(desertStars, true);
    setShown(desertLock, false);
  }
  if (isSnowUnlock()) {
    setShown(snowStars, true);
    setShown(snowLock, false);
  }
  // Once per run; the menu stays usable meanwhile, and a failed download ends the wait too.
  if (!Global::loadedFromServer) {
    // Cleared before the download starts, so that a callback arriving at once is not overwritten
    // and the loop below cannot wait for ever.
    tuningDone_ = false;
    // The download may outlast the menu, so the callback holds a reference it can test instead of
    // a bare `this`.
    Ref<MainMenuController> self(this);
    TuningDownload::run([self] {
      if (MainMenuController* menu = self.get()) menu->tuningDone_ = true;
    });
    while (!tuningDone_) co_await NextFrame{};
  }
  // Comes after the wait, so on a first visit this call happens only once the download has ended.
  sling::showSoundButtons(sound, mute);
}

void MainMenuController::fillLabels() {
  // The three bottom labels share one text, and `desLockTxt` repeats the locked popup's
  // description.
  const std::pair<ObjectRef*, std::string_view> labels[] = {
      {&natureWorldTopText, texts::getNatureWorldTopText()},
      {&natureWorldBottomText, texts::getWorldText()},
      {&desertWorldBottomText, texts::getWorldText()},
      {&snowyWorldBottomText, texts::getWorldText()},
      {&desertWorldTopText, texts::getDesertWorldTopText()},
      {&snowyWorldTopText, texts::getSnowyWorldTopText()},
      {&exitPanelText, texts::getExitText()},
      {&areYouSurePanelText, texts::getAreYouSureText()},
      {&rateUsText, texts::getRateUsText()},
      {&rateUsDescriptionText, texts::getRateUsDescriptionText()},
      {&okayButtonText, texts::getOkayText()},
      {&laterButtonText, texts::getLaterText()},
      {&worldLockedText, texts::getWorldLockedText()},
      {&worldLockedDescriptionText, texts::getWorldLockedDescriptionText()},
      {&desLockTxt, texts::getWorldLockedDescriptionText()},
      {&snowLockTxt, texts::getSnowLockedDescriptionText()},
      {&levUnlockTxt, texts::getLevelsUnlockedText()}};
  for (const auto& [label, text] : labels) sling::look::setText(label->get(), text);
}

void MainMenuController::Update() {
  if (!Input::getKeyDown(KeyCode::Escape)) return;
  // The first back press only closes the world panel; the next one asks about leaving. Unlike
  // hideWorldSelection, this way out never offers the rating popup.
  if (isShown(WorldPanel)) {
    setShown(UIComponents, true);
    setShown(WorldPanel, false);
    return;
  }
  recordExitRequest();
}

void MainMenuController::OnApplicationPause(bool paused) {
  if (paused) analytics(Global::world + "_DeviceHome", "DeviceHome", "Main Menu");
}

void MainMenuController::PlayGame(std::string world) {
  sling::sound::click();
  Global::world = world;
  // With 79 nature stars "D" brings up its lock popup, with 80 it opens the grid. An unknown key
  // loads nothing and shows no popup.
  if (world == "N" || (world == "D" && getNatureStars() >= 80) ||
      (world == "S" && getDesertStars() >= 40)) {
    loadScene("LEVEL_SELECT_new");
  } else if (world == "D") {
    setShown(lockPopup, true);
  } else if (world == "S") {
    setShown(snowLockPopup, true);
  }
}

void MainMenuController::Sound() {
  // The click obeys the setting stored before this press, so switching on from off makes no click.
  sling::sound::click();
  setShown(sound, true);
  setShown(mute, false);
  store_keys::slingSound.write(1);
}

void MainMenuController::Mute() {
  // Clicking before the 0 is stored lets this last press still be heard.
  sling::sound::click();
  setShown(sound, false);
  setShown(mute, true);
  store_keys::slingSound.write(0);
}

void MainMenuController::showWorldSelection() {
  sling::sound::click();
  // The method is named by a string, so renaming it means changing this text and its registration
  // too.
  invoke("showWorldSelection2", 0.5f);
}

void MainMenuController::showWorldSelection2() {
  setShown(UIComponents, false);
  setShown(WorldPanel, true);
}

void MainMenuController::hideWorldSelection() {
  sling::sound::click();
  // Asks for a rating once level 24 has a star record, until `rated` exists. The world panel stays
  // open behind the popup, and the popup's buttons decide what follows.
  if (store_keys::slingLevelStars(24).exists() && !store_keys::rated.exists()) {
    setShown(rateUsPopup, true);
    return;
  }
  setShown(UIComponents, true);
  setShown(WorldPanel, false);
}

void MainMenuController::recordExitRequest() {
  isExitClicked = true;
  // Static copies let the exit request be read without the menu instance.
  UIComponents2 = UIComponents;
  ExitPanel2 = ExitPanel;
  // The request is also answered: the exit panel asks "yes" (quit) or "no" (stay).
  setShown(UIComponents, false);
  setShown(ExitPanel, true);
}

void MainMenuController::showExitPanel() {
  sling::sound::click();
  recordExitRequest();
}

void MainMenuController::hideExitPanel() {
  sling::sound::click();
  // Withdraws the request, but the static panel references stay set.
  isExitClicked = false;
  setShown(UIComponents, true);
  setShown(ExitPanel, false);
}

void MainMenuController::quit() {
  // Reports the level saved when the player last left the grid, and does so before the application
  // is told to quit.
  if (Global::useAnalytics)
    Analytics::send(" EXIT ", {{"LEVEL", std::to_string(Global::exitLevel)}});
  sling::sound::click();
  Application::quit();
}

void MainMenuController::showProPopupPanel() {
  analytics(" PRO ", "PRO", "MENU");
  sling::sound::click();
  setShown(UIComponents, false);
  setShown(ProPopupPanel, true);
}

void MainMenuController::hideProPopupPanel() {
  sling::sound::click();
  setShown(UIComponents, true);
  setShown(ProPopupPanel, false);
}

void MainMenuController::rateNow() {
  sling::sound::click();
  // "market://details?id=" + the slingshot game's store identifier (a setting).
  StoreLinks::openPackage(ads::outreach().siblingPackageId);
  // Stops hideWorldSelection from asking again. The world panel is left open, so the next press on
  // its way back closes it.
  store_keys::rated.write("Y");
  setShown(rateUsPopup, false);
}

// Finishes the interrupted return to the main buttons but writes no key, so the question comes
// back next time.
void MainMenuController::rateLater() {
  sling::sound::click();
  setShown(UIComponents, true);
  setShown(WorldPanel, false);
  setShown(rateUsPopup, false);
}

void MainMenuController::unlockPoupOkClick() {
  setShown(lockPopup, false);
}

void MainMenuController::showHowToPlay() {
  sling::sound::click();
  loadScene("Tutorial Scene");
}

void MainMenuController::MainMenu() {
  loadScene("AllGamesMainScene");
}

}  // namespace vt::sling_menus
