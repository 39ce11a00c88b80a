/*
 * Forwards each call straight to the ad or rate popup service and keeps no state of its own;
 * callbacks are moved along, so the service calls them directly.
 */
#include "src/rope/ads/rope_ads.h"

#include "engine/services/ads.h"
#include "engine/services/rate_popup.h"

namespace vt::rope::ropeAds {

void initialise() {
  Ads::initialize();
}

void showRatePopupIfDue() {
  RatePopup::show();
}

void showBottomBanner() {
  Ads::showBanner(BannerPosition::Bottom);
}

void showInterstitial() {
  Ads::showInterstitial();
}

void showInterstitial(std::function<void()> closed) {
  Ads::showInterstitial(std::move(closed));
}

bool rewardedReady() {
  return Ads::isRewardedReady();
}

void showRewardedVideo(std::function<void(bool)> completed) {
  Ads::showRewarded(std::move(completed));
}

}  // namespace vt::rope::ropeAds
