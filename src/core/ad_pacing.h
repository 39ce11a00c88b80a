#pragma once
// Connects the shared pacing statics to the ad layer: whenever an interstitial or a rewarded
// video opens, Global.lastAdDisplayTime becomes the game clock's `now` and the launch ad
// counts as shown. Banners do not count.

namespace vt {

// Idempotent: calling it again replaces the earlier connection (also after Ads::reset()).
void connectAdPacing();

}  // namespace vt
