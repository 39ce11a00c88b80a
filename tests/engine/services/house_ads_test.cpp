// The house backend's cards and banner in a running engine with the real prefabs.
#include <optional>

#include "engine/services/house_ad_card.h"
#include "engine/services/house_banner.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services_fixture.h"

namespace vt::testing {
namespace {

constexpr const char* kCamera = R"([{"name": "Main Camera", "tag": "MainCamera",
  "components": [{"type": "Camera", "orthographicSize": 5}]}])";

struct HouseAdsTest : ServicesFixture {
  HouseAdsTest() {
    load(kCamera);
    frame();
  }
};

TEST_F(HouseAdsTest, InterstitialCardClosesAtOnceWithItsButtonAndGameTimeComesBack) {
  Time::setTimeScale(0.75f);
  int closed = 0;
  Ads::showInterstitial([&] { ++closed; });
  ASSERT_TRUE(house->openCard());
  EXPECT_EQ(Time::timeScale(), 0.0f) << "game time stops under the card";
  EXPECT_EQ(house->openCard()->title->text, "Toppleby");
  double gameTime = engine.time().time;
  frame();  // the very first frame the card is up: the close button already works
  ASSERT_TRUE(tapObject("HouseInterstitial(Clone)/Panel/Close"));
  frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(house->openCard());
  EXPECT_FALSE(engine.world().find("HouseInterstitial(Clone)"));
  EXPECT_EQ(Time::timeScale(), 0.75f);
  EXPECT_NEAR(engine.time().time, gameTime, 0.05) << "no game time passed while it showed";
  frames(10);
  EXPECT_EQ(closed, 1);
}

TEST_F(HouseAdsTest, InterstitialEndsByItselfWithinFiveSeconds) {
  int closed = 0;
  Ads::showInterstitial([&] { ++closed; });
  frames(29, 1.0 / 6);  // 4.8 s
  EXPECT_TRUE(house->openCard());
  frames(3, 1.0 / 6);
  EXPECT_FALSE(house->openCard());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HouseAdsTest, RewardedCardCountsDownAndGrantsOnlyWhenWaitedOut) {
  struct Case {
    const char* name;
    double closeAfter;  // seconds; negative: never closed
    bool expected;
  };
  for (Case c : {Case{"waited out", -1, true}, Case{"closed after 2 s", 2, false},
                 Case{"closed at once", 0, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<bool> calls;
    Ads::showRewarded([&](bool done) { calls.push_back(done); });
    ASSERT_TRUE(house->openCard());
    frame();
    Text* count = house->openCard()->countdown.get();
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text, "5");
    if (c.closeAfter >= 0) {
      frames(int(c.closeAfter * 10), 0.1);
      ASSERT_TRUE(tapObject("HouseRewarded(Clone)/Panel/Close"));
    } else {
      frames(25, 0.1);
      ASSERT_TRUE(house->openCard());
      EXPECT_EQ(house->openCard()->countdown->text, "3");
      frames(30, 0.1);
    }
    frame();
    EXPECT_FALSE(house->openCard());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], c.expected);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(HouseAdsTest, NothingShowsInTheFirstSecondsOfARun) {
  Ads::reset();
  Ads::setBackend(std::make_unique<HouseAds>());
  auto* fresh = static_cast<HouseAds*>(&Ads::backend());
  EXPECT_FALSE(Ads::isRewardedReady());
  int closed = 0;
  Ads::showInterstitial([&] { ++closed; });
  frame();
  EXPECT_FALSE(fresh->openCard());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HouseAdsTest, ADestroyedCardEndsAsClosed) {
  std::optional<bool> result;
  Ads::showRewarded([&](bool done) { result = done; });
  ASSERT_TRUE(house->openCard());
  engine.world().destroy(house->openCard()->gameObject());
  frames(2);
  EXPECT_EQ(result, false);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A button at the bottom centre, where the banner strip goes, and one in a corner.
constexpr const char* kButtons = R"([{"name": "Canvas", "components": [{"type": "Canvas",
  "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}], "children": [
  {"name": "Bottom", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
     "anchoredPosition": [0, 20], "sizeDelta": [200, 120]},
    {"type": "Image"}, {"type": "Button"}]},
  {"name": "Corner", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
     "anchoredPosition": [-100, -100], "sizeDelta": [120, 120]},
    {"type": "Image"}, {"type": "Button"}]}]}])";

TEST_F(HouseAdsTest, TheBannerNeverCoversAButton) {
  load(kButtons);
  Ads::showBanner();
  frame();
  ASSERT_TRUE(house->banner());
  EXPECT_TRUE(Ads::backend().bannerVisible());
  EXPECT_TRUE(house->banner()->covered()) << "the bottom button is under the strip";
  GameObject* bottom = engine.world().find("Canvas/Bottom");
  // The button under the banner still gets the tap.
  int clicks = 0;
  bottom->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
  tapObject("Canvas/Bottom");
  EXPECT_EQ(clicks, 1);
  bottom->setActive(false);
  frame();
  EXPECT_FALSE(house->banner()->covered()) << "a corner button is not under it";
  Ads::hideBanner();
  frame();
  EXPECT_FALSE(house->banner());
}

}  // namespace
}  // namespace vt::testing
