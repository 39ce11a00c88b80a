#pragma once
// The slingshot game's world menu ("MainMenu"): main buttons, the world panel with its
// star-based locks, the sound switch, the rate, PRO and exit panels and the way back to the hub.

#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt::sling_menus {

class MainMenuController : public Component {
 public:
  ObjectRef sound, mute, UIComponents;
  ObjectRef ExitPanel, WorldPanel, rateUsPopup, ProPopupPanel;
  ObjectRef nStarCount, dStartCount, sStarCount;
  ObjectRef desertStars, snowStars, desertLock, snowLock, lockPopup, snowLockPopup;
  ObjectRef natureWorldTopText, natureWorldBottomText, desertWorldTopText, desertWorldBottomText,
      snowyWorldTopText, snowyWorldBottomText, exitPanelText, areYouSurePanelText, rateUsText,
      rateUsDescriptionText, okayButtonText, laterButtonText, worldLockedText,
      worldLockedDescriptionText, desLockTxt, snowLockTxt, levUnlockTxt;

  static inline ObjectRef UIComponents2, ExitPanel2;
  static inline bool isExitClicked = false;

  // Star totals, read fresh from the store.
  static int getNatureStars();
  static int getDesertStars();
  static int getSnowStars();
  static bool isDesserUnlock();
  static bool isSnowUnlock();

  void Start() override;
  Co openMenu();  // the timed start sequence
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void PlayGame(std::string world);
  void Sound();
  void Mute();
  void showWorldSelection();
  void showWorldSelection2();
  void hideWorldSelection();
  void showExitPanel();
  void hideExitPanel();
  void quit();
  void showProPopupPanel();
  void hideProPopupPanel();
  void rateNow();
  void rateLater();
  void unlockPoupOkClick();
  void MainMenu();
  void showHowToPlay();  // opens "Tutorial Scene"

 private:
  void fillLabels();
  void recordExitRequest();
  bool tuningDone_ = false;
};

}  // namespace vt::sling_menus
