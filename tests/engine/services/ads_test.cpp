/*
 * Drives the static Ads facade against a hand-operated test backend. A show call opens an ad,
 * parks it behind a hold or turns it down; the backend's finish() or close() ends an open one. The
 * caller's callback waits for a later Ads::update(), which also advances the waits and the start
 * window. The facade's state is static, so the fixture resets it around each case.
 */
#include "engine/services/ads.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/services/test_ads.h"

namespace vt {
namespace {

// A test backend installed for each case; nothing of the facade's state leaks out.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ads::reset();
    auto backend = std::make_unique<TestAds>();
    // The facade takes ownership in the next line, so the plain pointer is kept first; it is good
    // only as long as that backend lives.
    ads = backend.get();
    Ads::setBackend(std::move(backend));
  }
  void TearDown() override { Ads::reset(); }

  TestAds* ads = nullptr;
  Engine engine;  // gives Time a clock the cards can stop
};

TEST_F(AdsTest, RewardedCallbackRunsOnceWithTheOutcome) {
  struct Case {
    const char* name;
    bool watch;
    bool expected;
  };
  for (Case c : {Case{"watched to the end", true, true}, Case{"closed early", false, false}}) {
    SCOPED_TRACE(c.name);
    ads->setReady(AdKind::Rewarded, true);
    std::vector<bool> calls;
    Ads::showRewarded([&](bool done) { calls.push_back(done); });
    EXPECT_TRUE(ads->isOpen());
    EXPECT_TRUE(calls.empty()) << "no callback inside the show call";
    c.watch ? ads->finish() : ads->close();
    EXPECT_TRUE(calls.empty()) << "callbacks run from the frame update";
    Ads::update(0.016f);
    Ads::update(0.016f);
    EXPECT_FALSE(ads->finish()) << "nothing is left open";
    Ads::update(0.016f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], c.expected);
  }
}

TEST_F(AdsTest, RequestsThatCannotShowEndAtTheNextUpdate) {
  struct Case {
    const char* name;
    AdKind kind;
    AdOutcome outcome;
  };
  const Case cases[] = {
      {"rewarded not ready", AdKind::Rewarded, AdOutcome::NotReady},
      {"interstitial not ready", AdKind::Interstitial, AdOutcome::NotReady},
  };
  // Only the interstitial needs switching off: a fresh test backend has it ready and rewarded ads
  // not ready.
  ads->setReady(AdKind::Interstitial, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    std::optional<bool> result;
    if (c.kind == AdKind::Rewarded)
      Ads::showRewarded([&](bool done) { ++calls, result = done; });
    else
      Ads::showInterstitial([&] { ++calls; });
    EXPECT_FALSE(ads->isOpen());
    EXPECT_EQ(calls, 0);
    Ads::update(0.016f);
    Ads::update(0.016f);
    EXPECT_EQ(calls, 1);
    if (result) {
      EXPECT_FALSE(*result);
    }
    EXPECT_EQ(Ads::requests().back().outcome, c.outcome);
  }
}

TEST_F(AdsTest, InterstitialReturnsAtOnceAndClosesLater) {
  int closed = 0;
  Ads::showInterstitial([&] { ++closed; });
  EXPECT_TRUE(ads->isOpen());
  EXPECT_EQ(ads->openKind(), AdKind::Interstitial);
  EXPECT_TRUE(Ads::isBusy());
  Ads::update(1.0f);
  EXPECT_EQ(closed, 0) << "stays until closed";
  ads->close();
  Ads::update(0.016f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Ads::isBusy());
  // For an interstitial a close counts as completed, whereas a rewarded ad closed early reports
  // false.
  EXPECT_EQ(Ads::requests().back().outcome, AdOutcome::Completed);
  Ads::showInterstitial();  // no callback is fine too
  ads->finish();
  Ads::update(0.016f);
}

TEST_F(AdsTest, AnOpenAdStopsGameTimeAndRestoresTheSpeedAfter) {
  // Half speed, not 1, so a facade that merely put back the normal speed would fail.
  Time::setTimeScale(0.5f);
  Ads::showInterstitial();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ads->finish();
  // The speed returns inside finish() itself, without waiting for an update.
  EXPECT_EQ(Time::timeScale(), 0.5f);
  Time::setTimeScale(1.0f);
}

TEST_F(AdsTest, ShownHandlersHearEveryAdThatOpened) {
  std::vector<AdKind> shown;
  int id = Ads::addShownHandler([&](AdKind k) { shown.push_back(k); });
  ads->setReady(AdKind::Rewarded, true);
  Ads::showBanner();
  Ads::showBanner();  // already up: not a new ad
  Ads::showInterstitial();
  ads->close();
  Ads::update(0.016f);
  Ads::showRewarded([](bool) {});
  ads->finish();
  Ads::update(0.016f);
  ads->setReady(AdKind::Rewarded, false);
  Ads::showRewarded([](bool) {});  // not ready: not shown
  Ads::update(0.016f);
  // Five requests, three ads: the repeated banner and the rewarded ad that was not ready leave no
  // entry.
  EXPECT_EQ(shown, (std::vector<AdKind>{AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}));
  Ads::removeShownHandler(id);
  Ads::showInterstitial();
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(AdsTest, HoldsDeferRequestsAndDropThemWhenTheyLastTooLong) {
  bool throwing = true;
  // The hold is a question the facade asks again on update, so flipping the captured flag is
  // enough to end it.
  int hold = Ads::addHold("a throw in flight", [&] { return throwing; });
  int closed = 0;
  Ads::showInterstitial([&] { ++closed; });
  EXPECT_FALSE(ads->isOpen());
  EXPECT_TRUE(Ads::isBusy());
  EXPECT_EQ(Ads::requests().back().outcome, AdOutcome::Waiting);
  Ads::update(1.0f);
  throwing = false;
  Ads::update(0.016f);
  EXPECT_TRUE(ads->isOpen()) << "opens once the hold ends";
  ads->close();
  Ads::update(0.016f);
  EXPECT_EQ(closed, 1);

  throwing = true;
  std::optional<bool> result;
  ads->setReady(AdKind::Rewarded, true);
  Ads::showRewarded([&](bool done) { result = done; });
  // Up to 10 × 0.5 = 5 seconds of updates; the hold does not lift, so the request must be dropped
  // within them, and its callback still runs, with false.
  for (int i = 0; i < 10 && !result; ++i) Ads::update(0.5f);
  ASSERT_TRUE(result.has_value()) << "dropped after the longest wait";
  EXPECT_FALSE(*result);
  EXPECT_FALSE(ads->isOpen());
  EXPECT_EQ(Ads::requests().back().outcome, AdOutcome::Refused);
  Ads::removeHold(hold);
}

TEST_F(AdsTest, OneFullScreenAdAtATime) {
  ads->setReady(AdKind::Rewarded, true);
  Ads::showInterstitial();
  std::optional<bool> second;
  Ads::showRewarded([&](bool done) { second = done; });
  Ads::update(0.016f);
  // An empty optional does not equal false, so this also proves the callback ran.
  EXPECT_EQ(second, false);
  EXPECT_EQ(ads->openKind(), AdKind::Interstitial);
  ads->close();
  Ads::update(0.016f);
}

// A backend that opens nothing in its first seconds, like the house cards at app start.
class SlowStartAds : public TestAds {
 public:
  float startWindowSeconds() const override { return 10; }
};

TEST_F(AdsTest, NothingOpensInTheStartWindow) {
  // This replaces the fixture's backend, so ads must not be used from here on.
  Ads::setBackend(std::make_unique<SlowStartAds>());
  auto* slow = static_cast<TestAds*>(&Ads::backend());
  slow->setReady(AdKind::Rewarded, true);
  EXPECT_FALSE(Ads::isRewardedReady());
  int closed = 0;
  Ads::showInterstitial([&] { ++closed; });
  // The start window refuses an interstitial outright instead of deferring it as a hold does: its
  // callback comes with this update.
  Ads::update(0.016f);
  EXPECT_FALSE(slow->isOpen());
  EXPECT_EQ(closed, 1);
  Ads::showBanner();
  EXPECT_FALSE(slow->bannerVisible()) << "no banner at start either";
  // The window is counted in update time: 0.016 + 10 passes its 10 seconds.
  Ads::update(10.0f);
  EXPECT_TRUE(slow->bannerVisible()) << "the banner asked for comes when the window ends";
  EXPECT_TRUE(Ads::isRewardedReady());
  Ads::showInterstitial();
  EXPECT_TRUE(slow->isOpen());
  slow->close();
}

TEST_F(AdsTest, ReplacingTheBackendEndsItsOpenAd) {
  ads->setReady(AdKind::Rewarded, true);
  Time::setTimeScale(1.0f);
  std::optional<bool> result;
  Ads::showRewarded([&](bool done) { result = done; });
  // The old backend comes back to the caller and stays alive in old, which lets the test finish
  // its ad after the swap. Given null, the facade falls back to a backend named none that has
  // nothing ready.
  auto old = Ads::setBackend(nullptr);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  static_cast<TestAds*>(old.get())->finish();  // a stale end changes nothing
  Ads::update(0.016f);
  // The swap itself settled the outcome as false; finish() on the old backend cannot turn it into
  // a reward.
  EXPECT_EQ(result, false);
  EXPECT_EQ(Ads::backend().name(), "none");
  EXPECT_FALSE(Ads::isRewardedReady());
  EXPECT_FALSE(Ads::isInterstitialReady());
}

TEST_F(AdsTest, DumpShowsWhatWasRequested) {
  ads->setReady(AdKind::Rewarded, true);
  Ads::showBanner();
  Ads::showRewarded([](bool) {});
  nlohmann::json d = Ads::dump();
  EXPECT_EQ(d["backend"], "test");
  EXPECT_EQ(d["banner"], true);
  EXPECT_EQ(d["open"], "rewarded");
  // The banner is reported apart and takes no place in the request log.
  ASSERT_EQ(d["requests"].size(), 1u);
  EXPECT_EQ(d["requests"][0]["kind"], "rewarded");
  EXPECT_EQ(d["requests"][0]["outcome"], "open");
  ads->finish();
  Ads::update(0.016f);
  EXPECT_EQ(Ads::dump()["requests"][0]["outcome"], "completed");
  // With these the case has made 41 logged requests, yet the log stays at its fixed size.
  for (int i = 0; i < 40; ++i) Ads::showInterstitial(), ads->close();
  EXPECT_EQ(Ads::requests().size(), Ads::kRequestLogSize);
  Ads::update(0.016f);
}

TEST_F(AdsTest, AFailingCallbackIsLoggedAndTheNextStillRuns) {
  ads->setReady(AdKind::Rewarded, true);
  // The exception is thrown inside the update below, which has to swallow it: if it escaped, the
  // test would end there.
  Ads::showInterstitial([] { throw std::runtime_error("boom"); });
  ads->close();
  Ads::update(0.016f);
  bool ran = false;
  Ads::showRewarded([&](bool) { ran = true; });
  ads->finish();
  Ads::update(0.016f);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vt
