/*
 * Creates the skip and continue popups under its own object and shows them when the Global flags
 * ask for it. Update compares each flag with a local latch, so a flag that stays set acts once.
 * Button clicks arrive directly or through PopUpActions, which finds the live manager and forwards
 * to it. Videos are handed to AdScript, which shares the static `continueVideoPup` and hides it
 * when a continue video ends.
 */
#include "src/sling/ads/pop_up_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/core/global.h"
#include "src/sling/ads/ad_script.h"
#include "src/sling/ads/pro_pop_up_mngr.h"
#include "src/sling/controls/menuctrl.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {

ObjectRef PopUpManager::make(const PrefabRef& prefab, bool shown) {
  if (!prefab.valid()) return {};
  Placement under;
  under.parent = &gameObject();
  GameObject* copy = instantiate(prefab, under);
  // Instantiation can yield null, in which case the returned reference is empty, as it is for an
  // invalid prefab.
  if (copy) copy->setActive(shown);
  return ObjectRef(copy);
}

void PopUpManager::Start() {
  continueVideoPup = make(continueVideoPopUp, false);
}

void PopUpManager::Update() {
  // Without the latch, a new button and popup would be instantiated on every frame while the flag
  // is set.
  if (Global::isSkipActive && !skipActive) {
    skipbtn = make(skipButton, true);
    watchVideoPup = make(watchVideoPopUp, false);
    skipActive = true;
  }
  if (Global::isContinuePopActive && !continuePopActive) {
    setShown(continueVideoPup, true);
    continuePopActive = true;
  }
}

void PopUpManager::skipBtnClick() {
  sound::click();
  setShown(watchVideoPup, true);
  setShown(skipbtn, false);
}

void PopUpManager::closePopUp() {
  sound::click();
  // The popup and the skip button take turns: opening one hides the other, and closing brings the
  // button back.
  setShown(watchVideoPup, false);
  setShown(skipbtn, true);
}

void PopUpManager::watchRewardVideo() {
  sound::click();
  if (AdScript* ads = world().findObjectOfType<AdScript>()) ads->watchSkipLevelRewardVideo();
}

void PopUpManager::watchContinueRewardVideo() {
  sound::click();
  if (AdScript* ads = world().findObjectOfType<AdScript>()) ads->watchContinueRewardedVideo();
}

void PopUpManager::closeContinuePopUp() {
  // Declining the video still goes on to the next level, as the next-level button meant.
  sound::click();
  setShown(continueVideoPup, false);
  // The flag and the latch are cleared together. If only the latch were cleared, the next Update
  // would show the popup again.
  Global::isContinuePopActive = false;
  continuePopActive = false;
  loadThroughLoader(AdScript::continueScene(Global::currentLevel));
}

PopUpManager* PopUpActions::manager() const {
  // Searched for on each click rather than stored, so a button works with whichever manager is
  // present and does nothing when there is none.
  return world().findObjectOfType<PopUpManager>();
}
void PopUpActions::skipBtnClick() {
  if (PopUpManager* m = manager()) m->skipBtnClick();
}
void PopUpActions::closePopUp() {
  if (PopUpManager* m = manager()) m->closePopUp();
}
void PopUpActions::watchRewardVideo() {
  if (PopUpManager* m = manager()) m->watchRewardVideo();
}
void PopUpActions::watchContinueRewardVideo() {
  if (PopUpManager* m = manager()) m->watchContinueRewardVideo();
}
void PopUpActions::closeContinuePopUp() {
  if (PopUpManager* m = manager()) m->closeContinuePopUp();
}
void PopUpActions::showProPopupPanel() {
  if (ProPopUpMngr* m = world().findObjectOfType<ProPopUpMngr>()) m->showProPopupPanel();
}
void PopUpActions::hideProPopupPanel() {
  if (ProPopUpMngr* m = world().findObjectOfType<ProPopUpMngr>()) m->hideProPopupPanel();
}

}  // namespace vt::sling
