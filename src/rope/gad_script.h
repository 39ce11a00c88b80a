#pragma once
// The rewarded-video hand-shake flags of the rope game's ad component. The ads subsystem owns
// the component; these two statics are what the bow and the result screens read.

namespace vt::rope {

struct GAdScript {
  static inline bool RewardLoaded = false;  // a reward video is ready
  static inline bool GiveReward = false;    // the reward is due; the bow grants it and clears it
};

}  // namespace vt::rope
