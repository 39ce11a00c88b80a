#pragma once
// The slingshot game's calls into the platform's ad mediation. Each call says whether the
// layer took it; when it did not (no ad ready, no layer), the caller goes on as after a
// closed ad.

#include <functional>

namespace vt::sling::ad_layer {

// Shows an interstitial; `closed` runs once it is dismissed. False: nothing was shown.
bool showInterstitial(std::function<void()> closed);
// A rewarded video is ready to show.
bool rewardedReady();
// Shows a rewarded video; `finished(true)` when it was watched to the end. False: nothing shown.
bool showRewarded(std::function<void(bool watchedToEnd)> finished);

}  // namespace vt::sling::ad_layer
