#pragma once
// The rewarded-video hand-shake state the round reads. Only declared here so the round can
// read and the driver can set them; the ad layer gives them their behaviour.

#include "engine/core/ref.h"

namespace vt::sling {

struct AdScript {
  static inline bool rewardLoaded = false;       // a rewarded video is ready for the extra ball
  static inline bool hideSkipRewardBtn = false;  // the running video is the extra-ball one
  static inline bool continueReward = false;     // the running video is the continue one
};

// Popups of the ad layer; empty handles until it creates them (hiding one is then skipped).
struct PopUpManager {
  static inline ObjectRef skipbtn;
  static inline ObjectRef watchVideoPup;
  static inline ObjectRef continueVideoPup;
};

}  // namespace vt::sling
