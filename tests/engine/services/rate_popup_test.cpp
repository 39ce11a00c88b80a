/*
 * Drives the rating popup through a headless engine with a clock moved by hand, a fake address
 * opener and a count of won levels that the test sets. A test requests the popup, lets a frame
 * run, taps an answer and then checks on which later days a new request opens it. The clock,
 * opener and popup settings are shared by the whole process, so the fixture sets them up before a
 * test and resets them after it.
 */
#include "engine/services/rate_popup.h"

#include "engine/services/service_clock.h"
#include "engine/services/store_links.h"
#include "engine/services/url_opener.h"
#include "engine/store/store_access.h"
#include "services_fixture.h"

namespace vt::testing {
namespace {

struct RatePopupTest : ServicesFixture {
  RatePopupTest() {
    setStore(nullptr);
    ServiceClock::useManual();
    RatePopup::setWonLevels([this] { return won; });
    RatePopup::setStoreLink("market://details?id=com.example.app");
    RatePopup::setTexts([] { return RatePopupTexts{"Rate Us", "Please", "Okay", "Later"}; });
    StoreLinks::setWebPages({{"com.example.app", "https://store.example/app"}});
    setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~RatePopupTest() override {
    // The opener and the won-levels callback hold this fixture's address, so they must be taken
    // out before the object is gone.
    setUrlOpener({});
    ServiceClock::useSystem();
    RatePopup::setWonLevels({});
    StoreLinks::setWebPages({});
    setStore(nullptr);
  }
  // Asks for the popup; true when it opened (and answers it with `answer`).
  bool ask(const char* answer = "Later") {
    RatePopup::show();
    frame();
    if (!RatePopup::isOpen()) return false;
    // The tap itself runs two frames, one for press and one for release; the extra frame below
    // gives the popup time to close.
    EXPECT_TRUE(tapObject((std::string("RatePopup(Clone)/Panel/") + answer).c_str()));
    frame();
    EXPECT_FALSE(RatePopup::isOpen());
    return true;
  }
  void nextDay() { ServiceClock::advance(24 * 3600); }
  int won = 0;
  std::vector<std::string> opened;
};

TEST_F(RatePopupTest, NeedsThreeWonLevelsAndThreeDaysOfPlayBetweenShowings) {
  won = 2;
  EXPECT_FALSE(ask());
  won = 3;
  ASSERT_TRUE(ask("Later"));
  EXPECT_FALSE(ask()) << "not again on the same day";
  nextDay();
  EXPECT_FALSE(ask()) << "second day of play";
  nextDay();
  EXPECT_FALSE(ask()) << "third day of play";
  // Shown on play day 1, the popup is due again on play day 4, as 4 - 1 = 3.
  nextDay();
  ASSERT_TRUE(ask("Later")) << "three days of play later";
  for (int i = 0; i < 10; ++i) {
    nextDay();
    EXPECT_FALSE(ask()) << "refused twice: never again";
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(RatePopupTest, DaysAwayAreNotDaysOfPlay) {
  won = 5;
  ASSERT_TRUE(ask());
  ServiceClock::advance(30 * 24 * 3600);  // a month away counts as one more day of play
  EXPECT_FALSE(ask()) << "play day 2";
  nextDay();
  EXPECT_FALSE(ask()) << "play day 3";
  nextDay();
  EXPECT_TRUE(ask()) << "play day 4";
}

TEST_F(RatePopupTest, RatingOpensTheStorePageAndEndsTheAsking) {
  won = 3;
  ASSERT_TRUE(ask("Rate"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app"}));
  for (int i = 0; i < 5; ++i) nextDay();
  EXPECT_FALSE(ask());
  EXPECT_TRUE(RatePopup::dump()["rated"].get<bool>());
}

TEST_F(RatePopupTest, BadStoredCountsReadAsZero) {
  won = 3;
  // Taken as it stands, -100 plus one refusal would give -99; the final 1 shows that counting
  // began at zero.
  store().setInt(RatePopup::kRefusalsKey, -100);
  store().setInt(RatePopup::kShownOnPlayDayKey, -7);
  EXPECT_TRUE(ask());
  EXPECT_EQ(RatePopup::dump()["refusals"], 1);
}

}  // namespace
}  // namespace vt::testing
