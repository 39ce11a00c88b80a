// The share, rate and PRO buttons, the reminder, and the game's side of the ad services.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/notifications.h"
#include "engine/services/service_clock.h"
#include "engine/services/share.h"
#include "engine/services/test_ads.h"
#include "engine/services/url_opener.h"
#include "engine/store/store_access.h"
#include "src/ads/game_services.h"
#include "src/ads/notify.h"
#include "src/ads/outreach_settings.h"
#include "src/ads/register_types.h"
#include "src/ads/share_and_rate.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/rope/arrow.h"
#include "src/sling/analytics.h"

namespace vt::ads {
namespace {

struct OutreachTest : ::testing::Test {
  OutreachTest() {
    registerAdsTypes();
    OutreachSettings s;
    s.appPackageId = "com.example.app";
    s.siblingPackageId = "com.example.sibling";
    s.proPackageId = "com.example.pro";
    s.webStorePages["com.example.sibling"] = "https://store.example/sibling";
    installOutreach(s);
    // The opener captures this fixture, so the destructor has to replace it before the members go
    // away. Returning true reports the page as opened.
    setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    // The raw pointer is taken before the move, as Share owns the backend from then on. It is
    // valid until the destructor sets another backend.
    auto share = std::make_unique<RecordingShare>();
    shares = share.get();
    Share::setBackend(std::move(share));
    auto capture = std::make_unique<CaptureAnalytics>();
    // Points into the sink that Analytics is about to own, so it must not be used once the sink is
    // replaced.
    events = &capture->events;
    Analytics::setSink(std::move(capture));
    Notifications::reset();
    // Time now moves only through advance(), which lets the reminder test cover hours without
    // waiting.
    ServiceClock::useManual();
  }
  ~OutreachTest() override {
    setUrlOpener({});
    Share::setBackend(nullptr);
    Analytics::setSink(nullptr);
    Notifications::reset();
    ServiceClock::useSystem();
    installOutreach({});
  }
  // Puts each component on an object of its own. The type's name serves only as a label, and its
  // spelling depends on the compiler.
  template <class T>
  T& make() {
    return engine.world().createObject(typeid(T).name()).addComponent<T>();
  }

  Engine engine;
  std::vector<std::string> opened;
  RecordingShare* shares = nullptr;
  std::vector<AnalyticsEvent>* events = nullptr;
};

TEST_F(OutreachTest, EachTwinSharesItsSubjectAndWebStorePageAtTheEndOfTheFrame) {
  auto& rope = make<VeltraneShareAndRate>();
  auto& sling = make<ShareAndRate>();
  EXPECT_EQ(rope.subject, "Veltrane");
  // com.example.app has no entry in webStorePages, so its page is the default prefix plus the id.
  // The sibling has an entry, which is used as it stands.
  std::string ropePage = OutreachSettings::kDefaultWebStorePage;
  ropePage.append("com.example.app");  // not `string + literal`: GCC 12 -O2 warns falsely on it
  EXPECT_EQ(rope.body, ropePage);
  EXPECT_EQ(sling.subject, "Toppleby");
  EXPECT_EQ(sling.body, "https://store.example/sibling");
  rope.OnAndroidTextSharingClick();
  sling.OnAndroidTextSharingClick();
  // This handler adds no share here: three clicks give two entries, in the order of the two
  // Android clicks.
  sling.OniOSTextSharingClick();
  EXPECT_TRUE(shares->shared.empty()) << "sharing waits for the end of the frame";
  engine.tick(1.0 / 60);
  ASSERT_EQ(shares->shared.size(), 2u);
  EXPECT_EQ(shares->shared[0].subject, "Veltrane");
  EXPECT_EQ(shares->shared[0].body, rope.body);
  EXPECT_EQ(shares->shared[1].subject, "Toppleby");
  EXPECT_EQ(shares->shared[1].body, "https://store.example/sibling");
}

TEST_F(OutreachTest, RateAndProLinksOpenEachTwinsOwnStorePage) {
  const std::string web = OutreachSettings::kDefaultWebStorePage;
  struct Case {
    const char* name;
    ShareAndRateButtons* buttons;
    std::string ratePage, proPage;
  };
  // The rope game opens the same page for both buttons, while the slingshot game has a separate
  // PRO package. That one has no entry in webStorePages, so the default prefix applies.
  const Case cases[] = {
      {"rope game", &make<VeltraneShareAndRate>(), web + "com.example.app",
       web + "com.example.app"},
      {"slingshot game", &make<ShareAndRate>(), "https://store.example/sibling",
       web + "com.example.pro"},
  };
  // With analytics off RateUs sends nothing, so the single event expected below can only be the
  // one from ProLink.
  Global::useAnalytics = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    events->clear();
    c.buttons->RateUs();
    c.buttons->ProLink();
    EXPECT_EQ(opened, (std::vector<std::string>{c.ratePage, c.proPage}));
    ASSERT_EQ(events->size(), 1u) << "ProLink sends its event whatever useAnalytics says";
    EXPECT_EQ((*events)[0].name, " PRO ");
    EXPECT_EQ((*events)[0].entries.at("PRO"), "PLAYSTORE");
  }
}

TEST_F(OutreachTest, TheReminderIsWithdrawnOnReturnAndShownAfterTwoHoursAway) {
  auto& notify = make<Notify>();
  EXPECT_EQ(notify.title, "\U0001F3F9 Let's Play! \U0001F3F9");
  // Each pause schedules one reminder and each return withdraws it. The count of 1 inside the loop
  // shows that repeated pauses do not pile up.
  for (int i = 0; i < 5; ++i) {
    engine.setApplicationPaused(true);
    EXPECT_EQ(Notifications::pending().size(), 1u);
    ServiceClock::advance(60);
    engine.setApplicationPaused(false);
  }
  EXPECT_TRUE(Notifications::pending().empty()) << "five returns leave nothing pending";
  // Three hours pass while the game is open. A reminder left over from the loop would be delivered
  // here.
  ServiceClock::advance(3 * 3600);
  Notifications::update();
  EXPECT_EQ(Notifications::deliveredCount(), 0);

  engine.setApplicationPaused(true);
  // 119 minutes is just short of the limit; the further 60 seconds bring it to exactly 120
  // minutes, where delivery is due.
  ServiceClock::advance(119 * 60);
  Notifications::update();
  EXPECT_EQ(Notifications::deliveredCount(), 0);
  ServiceClock::advance(60);
  Notifications::update();
  // The second update at the same time must not deliver the reminder again.
  Notifications::update();
  EXPECT_EQ(Notifications::deliveredCount(), 1);
  // backend() returns the general interface, so a cast is needed to reach the recorded list. The
  // assertion stops the test if another backend is installed.
  auto* rec = dynamic_cast<RecordingNotifications*>(&Notifications::backend());
  ASSERT_TRUE(rec);
  ASSERT_EQ(rec->delivered.size(), 1u);
  EXPECT_EQ(rec->delivered[0].title, notify.title);
  EXPECT_EQ(rec->delivered[0].message, "Toppleby");
  EXPECT_EQ(rec->delivered[0].smallIcon, "heart");
  EXPECT_EQ(rec->delivered[0].smallIconColor, "#ff0000");
  EXPECT_TRUE(Notifications::pending().empty());
}

TEST_F(OutreachTest, AdCardsWaitForAnArrowInFlight) {
  Ads::reset();
  auto backend = std::make_unique<TestAds>();
  TestAds* ads = backend.get();
  Ads::setBackend(std::move(backend));
  connectGameServices();
  auto& arrow = make<rope::Arrow>();
  arrow.isFiring = true;
  // A time set by hand, so that the value found in lastAdDisplayTime can be traced to this
  // engine's clock.
  engine.time().time = 33;
  Ads::showInterstitial();
  EXPECT_FALSE(ads->isOpen());
  // Time alone does not release the card, as the arrow is still flying.
  Ads::update(0.5f);
  EXPECT_FALSE(ads->isOpen());
  arrow.isFiring = false;
  // The earlier request is still waiting: the card opens on the next update, without a second
  // showInterstitial().
  Ads::update(0.016f);
  EXPECT_TRUE(ads->isOpen());
  EXPECT_FLOAT_EQ(Global::lastAdDisplayTime, 33) << "the pacing statics hear the shown ad";
  ads->close();
  Ads::update(0.016f);
  // The fixture's destructor does not touch Ads, so the test resets it before the next one runs.
  Ads::reset();
}

TEST_F(OutreachTest, SlingshotEventsReachTheAppSinkWhileAnalyticsIsOn) {
  connectGameServices();
  Global::useAnalytics = false;
  // The setting is read at each send, since it changes after the services were connected. The
  // later count of one also shows that this event was dropped and not kept for later.
  sling::sendAnalytics(" WatchReward ", "WatchReward", 7);
  EXPECT_TRUE(events->empty());
  Global::useAnalytics = true;
  sling::sendAnalytics(" WatchReward ", "WatchReward", 7);
  // Turned off again because the static outlives the test.
  Global::useAnalytics = false;
  ASSERT_EQ(events->size(), 1u);
  EXPECT_EQ((*events)[0].name, " WatchReward ");
  EXPECT_EQ((*events)[0].entries.at("WatchReward"), "7");
  // The slingshot game has a sink of its own, which the fixture's destructor does not clear.
  sling::setAnalyticsSink({});
}

TEST_F(OutreachTest, WonLevelsCountBothGamesStars) {
  setStore(nullptr);
  // Confirms that counting starts from a store in which no level is won.
  EXPECT_EQ(wonLevels(), 0);
  std::vector<int> stars(100, 0);
  stars[1] = 3, stars[2] = 1;
  store_keys::levelStars.write(stars);
  store_keys::slingLevelStars(1).write(2);
  store_keys::slingLevelStars(113).write(1);
  store_keys::slingLevelStars(37).write(3);  // no such level
  // Counts levels with stars, not the stars: rope levels 1 and 2 plus slingshot levels 1 and 113
  // make 4, where the stars would add up to 7. Level 37 adds nothing.
  EXPECT_EQ(wonLevels(), 4);
  setStore(nullptr);
}

TEST_F(OutreachTest, HouseCardsPromoteTheOtherGameAndTakeTurnsWithRating) {
  // The second argument decides which game is running, and the card promotes the other one. The
  // link uses the market scheme even though the sibling has a web page configured.
  auto rope = houseAdContent(AdKind::Rewarded, "AllLevelsNew_Gibbet 1");
  EXPECT_EQ(rope.title, "Toppleby");
  EXPECT_EQ(rope.actionLink, "market://details?id=com.example.sibling");
  auto sling = houseAdContent(AdKind::Banner, "LEVEL5");
  EXPECT_EQ(sling.sprite, "ui/game_card_rope");
  // Two identical calls must differ, so the turn is remembered between calls. Which card comes
  // first is left open, as it depends on earlier calls.
  auto a = houseAdContent(AdKind::Interstitial, "LEVEL5");
  auto b = houseAdContent(AdKind::Interstitial, "LEVEL5");
  EXPECT_NE(a.sprite, b.sprite) << "promotion and rating take turns";
}

}  // namespace
}  // namespace vt::ads
