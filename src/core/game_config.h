#pragma once
// The record the downloaded tuning file is read into, then copied into Global once. Every
// field starts at the built-in default of its Global target, so a key the file lacks (or
// holds badly) leaves that default in force instead of turning it into 0 or false.

namespace vt {

struct GameConfig {
  int adGap1 = 60;
  int adGap2 = 55;
  int adGap3 = 50;
  int adGap4 = 50;
  float const1 = 30;
  int retryCount1 = 3;
  int retryCount2 = 3;
  int retryCount3 = 2;
  int retryCount4 = 2;
  bool backFillAds = true;
  bool useAnalytics = false;
  bool useIAP = true;
  int bannerLevel = 3;
  int backFillAdGap = 60;
  int backFillAdGapToContinue = 180;

  // Copies the tunable values into Global in declared order and marks it loaded; AdInterval
  // is not tunable.
  void applyToGlobal() const;
};

}  // namespace vt
