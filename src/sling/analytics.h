#pragma once
// Custom analytics events of the slingshot game: a name and one integer entry, sent only
// while `Global.useAnalytics` is true. A failing sink is ignored. The services layer plugs its
// event sink in with setAnalyticsSink; tests capture through it.

#include <functional>
#include <string>

namespace vt::sling {

using AnalyticsSink =
    std::function<void(const std::string& event, const std::string& key, int value)>;

// Replaces the sink (empty: events go nowhere); returns the previous one.
AnalyticsSink setAnalyticsSink(AnalyticsSink sink);
void sendAnalytics(const std::string& event, const std::string& key, int value);
// The same whatever `Global.useAnalytics` says (the few events the game always sends).
void sendAnalyticsAlways(const std::string& event, const std::string& key, int value);

}  // namespace vt::sling
