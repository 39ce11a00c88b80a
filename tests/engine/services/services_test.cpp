// Notifications, share, store links and reachability.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/log.h"
#include "engine/services/desktop_notifications.h"
#include "engine/services/notifications.h"
#include "engine/services/reachability.h"
#include "engine/services/service_clock.h"
#include "engine/services/share.h"
#include "engine/services/store_links.h"
#include "engine/services/url_opener.h"

namespace vt {
namespace {

// Cancelling drops "a" and "b" for good. Of the two sent afterwards, "now" goes out at the first
// update and "c" ten seconds later.
TEST(Notifications, CancelAllRemovesEveryPendingOneAndDueOnesAreDeliveredOnce) {
  Notifications::reset();
  ServiceClock::useManual();
  Notifications::send(10, "a", "x");
  Notifications::send(20, "b", "y");
  EXPECT_EQ(Notifications::pending().size(), 2u);
  Notifications::cancelAll();
  EXPECT_TRUE(Notifications::pending().empty());
  Notifications::send(10, "c", "z");
  Notifications::send(-5, "now", "w");  // a negative delay is due at once
  Notifications::update();
  EXPECT_EQ(Notifications::deliveredCount(), 1);
  ServiceClock::advance(10);
  Notifications::update();
  // A second update at the same time must find nothing left to deliver, so the count stays at 2.
  Notifications::update();
  EXPECT_EQ(Notifications::deliveredCount(), 2);
  // The cast gives null if another kind of backend is in use, and the assertion stops the test
  // before the pointer is read.
  auto* rec = dynamic_cast<RecordingNotifications*>(&Notifications::backend());
  ASSERT_TRUE(rec);
  ASSERT_EQ(rec->delivered.size(), 2u);
  // Delivery follows the due time and not the order of sending: "c" was sent first but comes
  // second.
  EXPECT_EQ(rec->delivered[0].title, "now");
  EXPECT_EQ(rec->delivered[1].title, "c");
  EXPECT_EQ(Notifications::dump()["pending"].size(), 0u);
  Notifications::reset();
  ServiceClock::useSystem();
}

TEST(ServiceClock, OnlyAManualClockAdvances) {
  ServiceClock::useManual();
  double t = ServiceClock::now();
  ServiceClock::advance(7200);
  // Going backwards is ignored; if it counted, the clock would read t + 7150 and not t + 7200.
  ServiceClock::advance(-50);
  EXPECT_DOUBLE_EQ(ServiceClock::now(), t + 7200);
  ServiceClock::useSystem();
  // The 7200 seconds added by hand must not carry over to the system clock, or the reading would
  // pass this limit.
  EXPECT_LT(ServiceClock::now(), t + 3600);
}

// A link opens only if it has the market form, its id matches a configured package exactly and
// that package's page has an accepted scheme. The cases break one condition at a time: a page with
// http, one with javascript, an unknown package, an added parameter, and the web address given
// directly.
TEST(StoreLinks, OpenTheConfiguredWebPageOfAPackageOnly) {
  std::vector<std::string> opened;
  setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  StoreLinks::setWebPages({{"com.example.app", "https://store.example/app"},
                           {"com.example.bad", "http://store.example/bad"},
                           {"com.example.js", "javascript:alert(1)"}});
  struct Case {
    const char* link;
    bool opens;
  };
  for (Case c : {Case{"market://details?id=com.example.app", true},
                 Case{"market://details?id=com.example.bad", false},
                 Case{"market://details?id=com.example.js", false},
                 Case{"market://details?id=com.example.other", false},
                 Case{"market://details?id=com.example.app&x=1", false},
                 Case{"https://store.example/app", false}}) {
    EXPECT_EQ(StoreLinks::open(c.link), c.opens) << c.link;
  }
  // Six links were tried and one address arrived, so the refused ones never reached the opener.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app"}));
  // The opener refers to the local `opened`, so it must go before the test returns.
  setUrlOpener({});
  StoreLinks::setWebPages({});
}

TEST(Share, RecordsSubjectAndBodyAndTheClipboardGetsBothJoined) {
  auto rec = std::make_unique<RecordingShare>();
  // The facade takes ownership below, so this pointer serves to look inside the backend and must
  // not be used once setBackend replaces it.
  RecordingShare* r = rec.get();
  Share::setBackend(std::move(rec));
  Share::text("Toppleby", "https://store.example/t");
  ASSERT_EQ(r->shared.size(), 1u);
  EXPECT_EQ(r->shared[0].subject, "Toppleby");
  EXPECT_EQ(r->shared[0].body, "https://store.example/t");
  Share::setBackend(nullptr);
  EXPECT_EQ(ClipboardShare::clipboardText("Toppleby", "https://store.example/t"),
            "Toppleby \u2014 https://store.example/t");
}

TEST(Reachability, AFixedAnswerWinsAndClearsAgain) {
  Reachability::setFixed(false);
  EXPECT_FALSE(Reachability::isReachable());
  Reachability::setFixed(true);
  EXPECT_TRUE(Reachability::isReachable());
  // With the override cleared the answer comes from the machine's interfaces again. Comparing the
  // two calls lets the test pass both online and offline.
  Reachability::setFixed(std::nullopt);
  EXPECT_EQ(Reachability::isReachable(), Reachability::interfacesUp());
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Needs a desktop session; run by hand with dbus-run-session and
// --gtest_also_run_disabled_tests --gtest_filter='*DesktopNotifications*'.
TEST(DesktopNotifications, DISABLED_ShowThroughTheSessionBusOrSayWhyNot) {
  std::vector<std::string> errors;
  setLogSink([&](LogLevel level, std::string_view, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  {
    DesktopNotifications desktop("Veltrane");
    desktop.deliver(LocalNotification{1, "\U0001F3F9 Let's Play! \U0001F3F9", "Toppleby"});
  }  // the worker shows it before the backend goes
  // The sink refers to `errors`, so it is removed before that goes out of scope. Errors are
  // printed and do not fail the test, as a desktop may have no notification service.
  setLogSink({});
  for (auto& e : errors) std::cout << "logged: " << e << "\n";
}

}  // namespace
}  // namespace vt
