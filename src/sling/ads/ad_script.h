#pragma once
// Interstitial pacing of a slingshot level (one per level scene) and the rewarded-video
// hand-shake with the round: a watch operation names the pending reward and sets the round's
// state to `Rewared_Video_Started`; the end of the video sets `RewardedBall` (watched to the
// end) or `Rewared_Video_InCompleted`, and the round reacts.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling {

class GameManager;

class AdScript : public Component {
 public:
  bool isLoaded = false;
  bool hasShownAdOneTime = false;  // the end-of-level decision is taken
  bool hasShownReplayAd = false;   // the replay decision is taken
  std::string bannerPlacement;
  float currentAdDisplayTime = 0;

  static inline bool rewardLoaded = false;  // a rewarded video is ready
  static inline bool isAdloaded = false;
  static inline bool hideSkipRewardBtn = false;  // the pending reward is the extra ball
  static inline bool continueReward = false;     // the pending reward is "continue"
  static inline Ref<GameManager> gm;
  // Ad-network game identifier and placement names (settings of the ad layer).
  static inline std::string stroreId;
  static inline std::string video_ad = "video";
  static inline std::string rewarded_Video = "rewardedVideo";

  void Start() override;
  void Update() override;

  // The gap before the next interstitial for `level`, given the gap of the previous decision.
  static float gapFor(int level, float previous);
  // Recomputes `Global.AdInterval` for the current level; true when an interstitial is due.
  static bool interstitialDue(float now);

  void showInterstitialAd();
  void showGoogleInterstetial();
  void LoadInterstitial();
  void Interstitial_OnAdClosed();
  void watchRewardVideo();
  void watchSkipLevelRewardVideo();
  void watchContinueRewardedVideo();
  void HandleRewardBasedVideoClosed();
  void RewardedTest();

  // The scene a finished "continue" video opens after `level`.
  static std::string continueScene(int level);

 private:
  void showEndButtons();
  void showRewardedVideo();
};

}  // namespace vt::sling
