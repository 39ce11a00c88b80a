#pragma once
// The record the downloaded tuning file is read into, then copied into Global once.

namespace vt {

struct GameConfig {
  int adGap1 = 0;
  int adGap2 = 0;
  int adGap3 = 0;
  int adGap4 = 0;
  float const1 = 0;
  int retryCount1 = 0;
  int retryCount2 = 0;
  int retryCount3 = 0;
  int retryCount4 = 0;
  bool backFillAds = false;
  bool useAnalytics = false;
  bool useIAP = false;
  int bannerLevel = 0;
  int backFillAdGap = 0;
  int backFillAdGapToContinue = 0;

  // Copies the tunable values into Global and marks it loaded; AdInterval is not tunable.
  void applyToGlobal() const;
};

}  // namespace vt
