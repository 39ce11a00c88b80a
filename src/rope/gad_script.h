#pragma once
// Interstitial pacing of the rope game after a level ends or restarts, and the rewarded
// "continue" video of the out-of-arrow panel. One per level scene.

#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt::gibbet {
class GameManager;
}

namespace vt::rope {

class UIManager;

class GAdScript : public Component {
 public:
  static inline bool RewardLoaded = false;  // a reward video is ready
  static inline bool GiveReward = false;    // the reward is due; the bow grants it and clears it
  static inline Ref<gibbet::GameManager> gm;
  static inline Ref<UIManager> UIMngr;
  static inline Ref<GAdScript> instance;
  static inline std::string stroreId;
  static inline std::string video_ad = "video";
  static inline std::string rewarded_Video = "rewardedVideo";

  bool isLoaded = false;
  bool hasShownAdOneTime = false;
  bool hasShownReplayAd = false;
  bool USELESS = false;  // true: interstitials come from the ad service

  void Start() override;
  void Update() override;

  void ShowInterstitialAd();
  void Interstitial1_OnAdClosed();
  void WatchRewardVideo();
  void HandleRewardBasedVideoClosed();

  // The gap before the next interstitial after rope level `level`; `previous` for level 0 or
  // below.
  static float gapForLevel(int level, float previous);
  // Whether an interstitial is due now after the current level (updates Global.AdInterval).
  static bool interstitialDue();

 private:
  Co hideRewardPopupLater();
  void advance();
  void replay();
  bool replaying_ = false;
};

}  // namespace vt::rope
