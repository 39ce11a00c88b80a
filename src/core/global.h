#pragma once
// Process-wide state of the slingshot game and of the ad pacing both games share.
// Initialised once, never reset by scene loads, never saved.

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace vt {

struct Global {
  static inline int count = 0;
  static inline int birdCount = 0;
  static inline int TotalbirdCount = 0;
  static inline int target = 0;
  static inline int currentLevel = 0;
  static inline bool isSkipActive = false;
  static inline bool isContinuePopActive = false;
  static inline bool isRewardVidAvail = false;
  static inline std::vector<ObjectRef> botList;
  static inline std::vector<ObjectRef> brokenBotList;
  static inline std::string world = "N";
  static inline bool fromLevelSelection = false;
  static inline float lastAdDisplayTime = 0;
  static inline bool rewardUsed = false;
  static inline bool tutorialDisplaye = false;
  static inline int exitLevel = 1;
  static inline int retryCount = 0;
  static inline bool isBottleCollission = false;
  static inline int retryCount1 = 3;
  static inline int retryCount2 = 3;
  static inline int retryCount3 = 2;
  static inline int retryCount4 = 2;
  static inline int noOfTries = 0;
  static inline int bannerLevel = 3;
  static inline float AdInterval = 120;
  static inline float AdGap1 = 60;
  static inline float AdGap2 = 55;
  static inline float AdGap3 = 50;
  static inline float AdGap4 = 50;
  static inline float backFillAdGap = 60;
  static inline float backFillAdGapToContinue = 180;
  static inline float const1 = 30;
  static inline bool backFillAds = true;
  static inline bool useAnalytics = false;
  static inline bool useIAP = true;
  static inline bool loadedFromServer = false;
  static inline bool isLaunchAdDisplayed = false;
};

// Fixed physical constants of the slingshot ball.
struct GameVariables {
  static constexpr float MinVelocity = 0.09f;  // squared speed at which a ball counts as stopped
  static constexpr float BirdColliderRadiusNormal = 0.86f;
  static constexpr float BirdColliderRadiusBig = 4.5f;
  static constexpr float BirdColliderRadiusZero = 0.0f;
};

}  // namespace vt
