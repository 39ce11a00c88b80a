/*
 * Registers the services' UI components by name, with the fields and operations that can be
 * reached through the type registry, and a few static operations for the driver. Each member is
 * paired with a string, and it is the string that outside users see, so a member can be renamed in
 * C++ while its string stays.
 */
#include "engine/services/register_types.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/services/ads.h"
#include "engine/services/house_ad_card.h"
#include "engine/services/house_banner.h"
#include "engine/services/rate_popup.h"
#include "engine/services/toast.h"
#include "engine/ui/register_types.h"

namespace vt {

void registerServiceTypes() {
  // The UI types go first, since fields registered below, such as the labels of RatePopupPanel,
  // refer to Text.
  registerUiTypes();
  registerType<HouseAdCard>("HouseAdCard", [](TypeBuilder<HouseAdCard>& t) {
    t.field("seconds", &HouseAdCard::seconds)
        .field("rewarded", &HouseAdCard::rewarded)
        .field("countdown", &HouseAdCard::countdown)
        .field("progress", &HouseAdCard::progress)
        .field("art", &HouseAdCard::art)
        .field("title", &HouseAdCard::title)
        .operation("Close", &HouseAdCard::Close)
        .operation("Act", &HouseAdCard::Act);
  });
  registerType<HouseBanner>("HouseBanner", [](TypeBuilder<HouseBanner>& t) {
    t.field("strip", &HouseBanner::strip)
        .field("art", &HouseBanner::art)
        .field("title", &HouseBanner::title)
        .operation("Act", &HouseBanner::Act);
  });
  registerType<ToastMessage>("ToastMessage", [](TypeBuilder<ToastMessage>& t) {
    t.field("seconds", &ToastMessage::seconds)
        .field("label", &ToastMessage::label)
        .field("group", &ToastMessage::group);
  });
  registerType<RatePopupPanel>("RatePopupPanel", [](TypeBuilder<RatePopupPanel>& t) {
    // RatePopup::show() writes its texts through these four references and skips one that is
    // unbound. The private answered_ is left out, as it is run-time state of a single popup.
    t.field("title", &RatePopupPanel::title)
        .field("message", &RatePopupPanel::message)
        .field("rateLabel", &RatePopupPanel::rateLabel)
        .field("laterLabel", &RatePopupPanel::laterLabel)
        .operation("Rate", &RatePopupPanel::Rate)
        .operation("Later", &RatePopupPanel::Later);
  });
  // For QA through the driver's call-static; the games call the facades directly.
  registerStatics("Ads", [](StaticBuilder& s) {
    // The unary plus turns a lambda without captures into a plain function pointer, the same kind
    // of argument as &RatePopup::show below.
    s.operation(
         "ShowInterstitial", +[] { Ads::showInterstitial(); })
        .operation(
            "ShowRewarded",
            +[] {
              // The outcome is only logged, so this callback grants no reward for a video watched
              // to the end.
              Ads::showRewarded([](bool watched) {
                logInfo("ads", "rewarded video {}",
                        watched ? "watched to the end" : "closed early");
              });
            })
        .operation(
            "ShowBanner", +[] { Ads::showBanner(); })
        .operation(
            "HideBanner", +[] { Ads::hideBanner(); });
  });
  // Show passes through the usual conditions, so a call from the driver may open nothing, yet it
  // still counts today as a day of play.
  registerStatics("RatePopup", [](StaticBuilder& s) { s.operation("Show", &RatePopup::show); });
}

}  // namespace vt
