/*
 * Makes hidden copies of a button and a popup at start, then polls each frame for the moment to
 * offer the button. The offer waits until the round's failed or game-over panel is up. Opening and
 * closing the popup swaps the two objects. The refs are static, so the latest instance to start
 * owns them.
 */
#include "src/sling/ads/pro_pop_up_mngr.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "engine/services/reachability.h"
#include "src/core/global.h"
#include "src/sling/game_manager.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {
namespace {

// An unset template gives an empty ref.
ObjectRef makeHidden(const PrefabRef& prefab, GameObject& parent) {
  if (!prefab.valid()) return {};
  Placement under;
  under.parent = &parent;
  GameObject* copy = instantiate(prefab, under);
  if (copy) copy->setActive(false);
  return ObjectRef(copy);
}

}  // namespace

void ProPopUpMngr::Start() {
  proPopup = makeHidden(proPopupObj, gameObject());
  proBtn = makeHidden(proBtnObj, gameObject());
  gm = world().findObjectOfType<GameManager>();
}

void ProPopUpMngr::Update() {
  // Stops polling once either object is up, so the popup's own opening, which hides the button,
  // does not bring it straight back.
  if (isShown(proBtn) || isShown(proPopup) || !Global::useIAP) return;
  if (!Reachability::isReachable()) {
    // Said once per level, not every frame.
    if (!loggedOffline_) logInfo("sling", "Error. Check internet connection!");
    loggedOffline_ = true;
    return;
  }
  GameManager* round = gm.get();
  if (round && (isShown(round->gameFailed) || isShown(round->gameOverPanel)))
    setShown(proBtn, true);
}

void ProPopUpMngr::showProPopupPanel() {
  sound::click();
  Analytics::send(" PRO ", {{"PRO", "MENU"}});
  setShown(proPopup, true);
  setShown(proBtn, false);
}

void ProPopUpMngr::hideProPopupPanel() {
  sound::click();
  setShown(proPopup, false);
  setShown(proBtn, true);
}

}  // namespace vt::sling
