/*
 * Runs one already split driver command against the installed service backends and answers in two
 * parts: the return value says whether the first word was a service command, `ok` whether it could
 * run. A known command with bad arguments therefore returns true, with `ok` false and the reason
 * in `error`. dumpServices reads the same services back as JSON, so a script can check what its
 * commands changed.
 */
#include "app/service_commands.h"

#include <cmath>
#include <cstdlib>

#include "engine/services/ads.h"
#include "engine/services/notifications.h"
#include "engine/services/rate_popup.h"
#include "engine/services/reachability.h"
#include "engine/services/service_clock.h"
#include "engine/services/share.h"
#include "engine/services/test_ads.h"

namespace vt::app {

namespace {

// Matches these four lowercase words exactly; for anything else `out` keeps its value.
bool parseBool(const std::string& s, bool& out) {
  if (s == "true" || s == "on") return out = true, true;
  if (s == "false" || s == "off") return out = false, true;
  return false;
}

bool adCommand(const std::vector<std::string>& w, std::string& error) {
  // Readiness and ending an ad are operations of TestAds, so with another backend every form of
  // the command fails here, before its arguments are looked at.
  auto* test = dynamic_cast<TestAds*>(&Ads::backend());
  if (!test) {
    error =
        "ad: the ads backend is '" + std::string(Ads::backend().name()) + "'; run with --ads test";
    return false;
  }
  if (w.size() == 4 && w[1] == "ready") {
    bool ready = false;
    if ((w[2] != "rewarded" && w[2] != "interstitial") || !parseBool(w[3], ready)) {
      error = "usage: ad ready rewarded|interstitial true|false";
      return false;
    }
    test->setReady(w[2] == "rewarded" ? AdKind::Rewarded : AdKind::Interstitial, ready);
    return true;
  }
  if (w.size() == 2 && (w[1] == "finish" || w[1] == "close")) {
    if (!(w[1] == "finish" ? test->finish() : test->close())) {
      error = "ad " + w[1] + ": no ad is open";
      return false;
    }
    return true;
  }
  error = "usage: ad ready rewarded|interstitial true|false | ad finish | ad close";
  return false;
}

}  // namespace

bool runServiceCommand(const std::vector<std::string>& w, bool& ok, std::string& error) {
  // `w` must hold at least one word.
  const std::string& cmd = w[0];
  if (cmd == "ad") {
    ok = adCommand(w, error);
    return true;
  }
  if (cmd == "advance-clock") {
    char* end = nullptr;
    // With a wrong word count `end` stays null and nothing is parsed. "5s" leaves `end` at the "s"
    // and is refused; strtod also accepts "inf" and "nan", hence the isfinite test.
    double seconds = w.size() == 2 ? std::strtod(w[1].c_str(), &end) : -1;
    if (w.size() != 2 || !end || *end || !std::isfinite(seconds) || seconds < 0) {
      ok = false, error = "usage: advance-clock SECONDS (0 or more)";
      return true;
    }
    if (!ServiceClock::isManual()) {
      ok = false,
      error = "advance-clock: the service clock is the system's; run with --services test";
      return true;
    }
    ServiceClock::advance(seconds);
    // Runs after the clock has moved, so notifications are updated against the new time within
    // this command.
    Notifications::update();
    ok = true;
    return true;
  }
  if (cmd == "network") {
    bool up = false;
    if (w.size() != 2 || !parseBool(w[1], up)) {
      ok = false, error = "usage: network on|off";
      return true;
    }
    Reachability::setFixed(up);
    ok = true;
    return true;
  }
  return false;
}

nlohmann::json dumpServices() {
  nlohmann::json shared = nlohmann::json::array();
  // RecordingShare is the backend that keeps a list; with another one the "shared" array stays
  // empty.
  if (auto* rec = dynamic_cast<RecordingShare*>(&Share::backend()))
    for (const SharedText& s : rec->shared)
      shared.push_back({{"subject", s.subject}, {"body", s.body}});
  return {{"ads", Ads::dump()},
          {"notifications", Notifications::dump()},
          {"shared", std::move(shared)},
          {"ratePopup", RatePopup::dump()},
          {"network", Reachability::isReachable()}};
}

}  // namespace vt::app
