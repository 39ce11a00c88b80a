/*
 * Turns settings and command line options into running service backends. checkServiceSettings
 * validates the values, chooseServices settles the two backend names, and installServices puts the
 * backends in place, connects the game and adds the engine systems. The order matters: the check
 * relies on the value kinds loadSettings has verified, and the installation converts store pages
 * without testing them again. The backends are set through static calls, so they are shared by the
 * whole process.
 */
#include "app/service_setup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/ad_system.h"
#include "engine/services/ads.h"
#include "engine/services/desktop_notifications.h"
#include "engine/services/notifications.h"
#include "engine/services/reachability.h"
#include "engine/services/service_clock.h"
#include "engine/services/service_system.h"
#include "engine/services/share.h"
#include "engine/services/store_links.h"
#include "engine/services/test_ads.h"
#include "src/ads/game_services.h"
#include "src/ads/notify.h"
#include "src/ads/outreach_settings.h"
#include "src/sling_menus/tuning_download.h"

namespace vt::app {

namespace {

const char* const kAdsBackends[] = {"house", "none", "test"};
const char* const kServiceBackends[] = {"desktop", "test"};

// N is deduced from the array, so a name added to a list above is found without changing a count.
template <size_t N>
bool isOneOf(const std::string& v, const char* const (&names)[N]) {
  for (const char* n : names)
    if (v == n) return true;
  return false;
}

// A missing key and a value that is not a string both give the fallback, so this never throws over
// a wrong kind.
std::string stringOr(const nlohmann::json& values, const char* key, std::string fallback) {
  auto it = values.find(key);
  return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

bool checkServiceSettings(const Settings& settings, const std::filesystem::path& file,
                          std::string& error) {
  const nlohmann::json& v = settings.values;
  // Fills `error` and returns false, so each check below can report and leave in one statement.
  auto fail = [&](const std::string& key, const std::string& message) {
    error = "settings file " + file.string() + ": '" + key + "' " + message;
    return false;
  };
  // get<std::string>() throws on another kind; loadSettings has already refused a file where this
  // key is not a string.
  if (v.contains("adsBackend") && !isOneOf(v["adsBackend"].get<std::string>(), kAdsBackends))
    return fail("adsBackend", "must be house, none or test");
  if (v.contains("servicesBackend") &&
      !isOneOf(v["servicesBackend"].get<std::string>(), kServiceBackends))
    return fail("servicesBackend", "must be desktop or test");
  // An id is tested by a round trip: a store link is built from it, and packageOf must find a
  // package in that link.
  for (const char* key : {"appPackageId", "siblingPackageId", "proPackageId"})
    if (v.contains(key) && !StoreLinks::packageOf(StoreLinks::linkFor(v[key].get<std::string>())))
      return fail(key, "must be a package id (letters, digits, '.' and '_')");
  // loadSettings checks just that webStorePages is an object, so the kind of each entry is tested
  // here before it is read as a string.
  if (v.contains("webStorePages"))
    for (auto& [id, page] : v["webStorePages"].items())
      if (!page.is_string() || !page.get<std::string>().starts_with("https://"))
        return fail("webStorePages", "entry '" + id + "' must be an https address");
  if (v.contains("tuningHost")) {
    std::string why;
    if (!sling_menus::checkTuningHost(v["tuningHost"].get<std::string>(), why))
      return fail("tuningHost", why + " (for example https://tuning.example)");
  }
  return true;
}

ServiceChoice chooseServices(const Settings& settings, const Options& options, bool headless) {
  ServiceChoice c;
  // The command line wins over the settings file, and the file over the default. A headless run
  // with "adsBackend": "house" in the file and no option gets "house"; "none" applies when neither
  // names a backend.
  c.ads = options.ads ? *options.ads
                      : stringOr(settings.values, "adsBackend", headless ? "none" : "house");
  c.services = options.services
                   ? *options.services
                   : stringOr(settings.values, "servicesBackend", headless ? "test" : "desktop");
  return c;
}

void installServices(Engine& engine, const Settings& settings, const ServiceChoice& choice) {
  const nlohmann::json& v = settings.values;
  // Starts from the defaults of OutreachSettings; each id missing from the settings keeps its
  // default.
  ads::OutreachSettings outreach;
  outreach.appPackageId = stringOr(v, "appPackageId", outreach.appPackageId);
  outreach.siblingPackageId = stringOr(v, "siblingPackageId", outreach.siblingPackageId);
  outreach.proPackageId = stringOr(v, "proPackageId", outreach.proPackageId);
  // A page from the settings replaces the one for the same id and leaves other ids alone. The
  // conversion throws on a non-string, which checkServiceSettings rules out.
  if (auto it = v.find("webStorePages"); it != v.end())
    for (auto& [id, page] : it->items()) outreach.webStorePages[id] = page.get<std::string>();
  ads::installOutreach(std::move(outreach));
  sling_menus::TuningDownload::setHost(stringOr(v, "tuningHost", ""));

  // The old ads state is reset first, and initialize() comes after setBackend() so that it runs
  // with the chosen backend.
  Ads::reset();
  if (choice.ads == "house")
    Ads::setBackend(ads::makeHouseAds());
  else if (choice.ads == "test")
    Ads::setBackend(std::make_unique<TestAds>());
  else
    Ads::setBackend(nullptr);
  Ads::initialize();

  // Any name other than "desktop" takes the test branch.
  bool desktop = choice.services == "desktop";
  Notifications::reset();
  if (desktop) {
    ServiceClock::useSystem();
    Reachability::setFixed(std::nullopt);
    Notifications::setBackend(std::make_unique<DesktopNotifications>("Veltrane"));
    Share::setBackend(std::make_unique<ClipboardShare>());
  } else {
    // The advance-clock command needs this manual clock and is refused on the system's. The
    // network starts as reachable until the network command sets another answer.
    ServiceClock::useManual();
    Reachability::setFixed(true);
    Notifications::setBackend(nullptr);
    Share::setBackend(nullptr);
  }
  // Comes after the ads, clock, network, notification and share choices, so the game connects to
  // the final set.
  ads::connectGameServices();

  engine.addSystem(std::make_unique<AdSystem>());
  engine.addSystem(std::make_unique<ServiceSystem>());
  // The reminder lives for the whole run, whatever scene is open.
  GameObject& reminder = engine.world().createObject("Notify");
  reminder.addComponent<ads::Notify>();
  dontDestroyOnLoad(&reminder);
}

}  // namespace vt::app
