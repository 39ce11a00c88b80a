/*
 * Runs the button actions in a shared base, which asks the derived class for the package to open.
 * The texts are fixed at construction, while package ids are read from the settings at each click.
 */
#include "src/ads/share_and_rate.h"

#include "engine/services/analytics.h"
#include "engine/services/share.h"
#include "engine/services/store_links.h"
#include "src/ads/outreach_settings.h"

namespace vt::ads {

void ShareAndRateButtons::OnAndroidTextSharingClick() {
  startCoroutine(ShareAndroidText());
}

Co ShareAndRateButtons::ShareAndroidText() {
  co_await EndOfFrame{};
  Share::text(subject, body);
}

void ShareAndRateButtons::RateUs() {
  StoreLinks::openPackage(ratePackage());
}

void ShareAndRateButtons::ProLink() {
  Analytics::send(" PRO ", {{"PRO", "PLAYSTORE"}});
  StoreLinks::openPackage(proPackage());
}

VeltraneShareAndRate::VeltraneShareAndRate() {
  subject = "Veltrane";
  // Copied once: settings installed later do not change this body.
  body = outreach().webStorePage(outreach().appPackageId);
}

std::string VeltraneShareAndRate::ratePackage() const {
  return outreach().appPackageId;
}

std::string VeltraneShareAndRate::proPackage() const {
  // The same id as ratePackage(), so ProLink and RateUs open the same package here.
  return outreach().appPackageId;
}

ShareAndRate::ShareAndRate() {
  subject = "Toppleby";
  body = outreach().webStorePage(outreach().siblingPackageId);
}

std::string ShareAndRate::ratePackage() const {
  return outreach().siblingPackageId;
}

std::string ShareAndRate::proPackage() const {
  return outreach().proPackageId;
}

}  // namespace vt::ads
