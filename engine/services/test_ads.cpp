/*
 * Simulates ads without showing any: open() holds the callback of one ad until end() reports how
 * it finished. A held callback is what marks an ad as open.
 */
#include "engine/services/test_ads.h"

namespace vt {

void TestAds::showBanner(BannerPosition position) {
  banner_ = true;
  bannerPosition_ = position;
}

bool TestAds::open(AdKind kind, std::function<void(bool)> done) {
  if (done_) return false;
  openKind_ = kind;
  done_ = std::move(done);
  return true;
}

void TestAds::setReady(AdKind kind, bool ready) {
  // Kinds other than these two are ignored.
  if (kind == AdKind::Rewarded)
    rewardedReady_ = ready;
  else if (kind == AdKind::Interstitial)
    interstitialReady_ = ready;
}

bool TestAds::end(bool watchedToEnd) {
  if (!done_) return false;
  auto done = std::move(done_);
  // Cleared before the call so that the callback may open the next ad at once; a moved-from
  // std::function is not guaranteed to be empty.
  done_ = nullptr;
  done(watchedToEnd);
  return true;
}

nlohmann::json TestAds::dump() const {
  return {{"initialized", initializeCalls > 0},
          {"bannerPosition", bannerPosition_ == BannerPosition::Bottom ? "bottom" : "top"},
          {"open", done_ ? nlohmann::json(adKindName(openKind_)) : nullptr}};
}

}  // namespace vt
