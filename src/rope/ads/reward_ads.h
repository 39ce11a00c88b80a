#pragma once
// The rope game's other ad hooks: the skip-level video, the reward popup and the exit panel.

#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"

namespace vt::rope {

class UIManager;

// A rewarded video that skips the level when it is watched to the end. Its own button can be
// pressed only while a video is ready.
class rewardad : public Component {
 public:
  Ref<UIManager> uimanagerscript;
  bool isLoaded = false;
  bool didClose = false;

  void Awake() override;
  void Update() override;
  void Rewarded();
  void CompleteMethod(bool completed);
  void NextScene();
};

// Creates the reward popup, hidden, for the rewarded-continue flow.
class GRewardPopUp : public Component {
 public:
  PrefabRef RewardPopup;
  static inline ObjectRef RewardPopupObj;
  void Start() override;
};

// The rope menu's exit panel, reached through an interstitial.
class AdScriptExit : public Component {
 public:
  ObjectRef ExitPanel;
  ObjectRef ExitButton;
  bool isLoaded = false;
  bool hasShownAdOneTime = false;
  static inline bool rewardLoaded = false;
  static inline ObjectRef ExitPanelStatic;
  static inline ObjectRef ExitButtonStatic;
  static inline bool isExitClick_G = false;

  void Start() override;
  void Update() override;
  void showExitPanel();
  void hideExitPanel();
  void quit();
  void InterstitialExit_OnAdClosed();
};

}  // namespace vt::rope
