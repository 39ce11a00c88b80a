#include "src/sling/ads/ad_layer.h"

#include "engine/services/ads.h"

namespace vt::sling::ad_layer {

// The ads facade sets the pacing statics (`lastAdDisplayTime`, `isLaunchAdDisplayed`) for
// every ad that opens; these calls only ask and wait.

bool showInterstitial(std::function<void()> closed) {
  if (!Ads::isInterstitialReady()) return false;
  Ads::showInterstitial(std::move(closed));
  return true;
}

bool rewardedReady() {
  return Ads::isRewardedReady();
}

bool showRewarded(std::function<void(bool)> finished) {
  if (!Ads::isRewardedReady()) return false;
  Ads::showRewarded(std::move(finished));
  return true;
}

}  // namespace vt::sling::ad_layer
