#pragma once
// The driver's commands for the platform services:
//   ad ready rewarded|interstitial true|false   readiness of the test ads backend
//   ad finish | ad close                         end the open test ad: watched / closed early
//   advance-clock SECONDS                        move the manual service clock (test services)
//   network on|off                               the test services' network answer
// and the services' part of `dump`.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vt::app {

// False when `w` is not a service command; otherwise true, with `ok` false and `error` set
// when it is one but cannot run.
bool runServiceCommand(const std::vector<std::string>& w, bool& ok, std::string& error);

nlohmann::json dumpServices();

}  // namespace vt::app
