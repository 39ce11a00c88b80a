/*
 * Drives the ad layer through a test backend and checks when the pacing statics in Global change.
 * Banner and not-ready interstitial requests must leave them alone; an opened interstitial or
 * rewarded ad must store the engine clock's time. The backend, pacing connection and Global are
 * shared static state, so the test sets them up first and resets Ads at the end.
 */
#include "src/core/ad_pacing.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/services/ads.h"
#include "engine/services/test_ads.h"
#include "src/core/global.h"

namespace vt {
namespace {

TEST(AdPacing, AnOpenedFullScreenAdSetsThePacingStatics) {
  Engine engine;
  Ads::reset();
  auto backend = std::make_unique<TestAds>();
  // Keep a raw pointer, since ownership of the backend moves to Ads on the next line.
  TestAds* ads = backend.get();
  Ads::setBackend(std::move(backend));
  connectAdPacing();
  connectAdPacing();  // a second connection replaces the first
  Global::lastAdDisplayTime = 0;
  Global::isLaunchAdDisplayed = false;
  engine.time().time = 42;

  Ads::showBanner();
  EXPECT_EQ(Global::lastAdDisplayTime, 0) << "a banner is not a paced ad";
  EXPECT_FALSE(Global::isLaunchAdDisplayed);

  ads->setReady(AdKind::Interstitial, false);
  Ads::showInterstitial();
  EXPECT_EQ(Global::lastAdDisplayTime, 0) << "nothing was shown";

  ads->setReady(AdKind::Interstitial, true);
  Ads::showInterstitial();
  EXPECT_EQ(Global::lastAdDisplayTime, 42);
  EXPECT_TRUE(Global::isLaunchAdDisplayed);
  ads->close();

  // The clock moves from 42 to 100, so the rewarded ad's write can be told from the
  // interstitial's.
  engine.time().time = 100;
  ads->setReady(AdKind::Rewarded, true);
  Ads::showRewarded([](bool) {});
  EXPECT_EQ(Global::lastAdDisplayTime, 100);
  ads->finish();
  Ads::update(0.016f);
  Ads::reset();
}

}  // namespace
}  // namespace vt
