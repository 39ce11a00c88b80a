#include "src/sling/ads/ad_script_enter.h"

#include "src/sling/ads/ad_layer.h"

namespace vt::sling {

void AdScriptEnter::Start() {
  hasShownAdOneTime = false;
  invoke("showInterstitialAd", kDelaySeconds);
}

void AdScriptEnter::showInterstitialAd() {
  if (hasShownAdOneTime) return;
  hasShownAdOneTime = true;
  // Nothing waits for it to close; the facade marks the launch ad as shown when one opens.
  ad_layer::showInterstitial({});
}

}  // namespace vt::sling
