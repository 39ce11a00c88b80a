/*
 * Copies a filled record into Global field by field, turning the int gaps into the floats used
 * there; values pass through unchanged.
 */
#include "src/core/game_config.h"

#include "src/core/global.h"

namespace vt {

void GameConfig::applyToGlobal() const {
  Global::AdGap1 = float(adGap1);
  Global::AdGap2 = float(adGap2);
  Global::AdGap3 = float(adGap3);
  Global::AdGap4 = float(adGap4);
  Global::const1 = const1;
  Global::retryCount1 = retryCount1;
  Global::retryCount2 = retryCount2;
  Global::retryCount3 = retryCount3;
  Global::retryCount4 = retryCount4;
  Global::backFillAds = backFillAds;
  Global::useAnalytics = useAnalytics;
  Global::useIAP = useIAP;
  Global::bannerLevel = bannerLevel;
  Global::backFillAdGap = float(backFillAdGap);
  Global::backFillAdGapToContinue = float(backFillAdGapToContinue);
  // Set last, so the values are already in place when the flag turns true.
  Global::loadedFromServer = true;
}

}  // namespace vt
