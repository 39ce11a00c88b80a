/*
 * Stamps Global when a non-banner ad is shown; the static handler id, 0 before the first call,
 * makes reconnecting possible.
 */
#include "src/core/ad_pacing.h"

#include "engine/core/time.h"
#include "engine/services/ads.h"
#include "src/core/global.h"

namespace vt {

void connectAdPacing() {
  static int handler = 0;
  if (handler) Ads::removeShownHandler(handler);
  handler = Ads::addShownHandler([](AdKind kind) {
    if (kind == AdKind::Banner) return;
    Global::lastAdDisplayTime = Time::time();
    Global::isLaunchAdDisplayed = true;
  });
}

}  // namespace vt
