/*
 * Passes an event to one replaceable process-wide sink, and keeps whatever the sink throws away
 * from the caller.
 */
#include "src/sling/analytics.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/reader_error.h"
#include "src/core/global.h"

namespace vt::sling {
namespace {
// Built on first call, so it can be used during static initialisation of other files.
AnalyticsSink& sink() {
  static AnalyticsSink s;
  return s;
}
}  // namespace

AnalyticsSink setAnalyticsSink(AnalyticsSink next) {
  return std::exchange(sink(), std::move(next));
}

void sendAnalytics(const std::string& event, const std::string& key, int value) {
  if (Global::useAnalytics) sendAnalyticsAlways(event, key, value);
}

void sendAnalyticsAlways(const std::string& event, const std::string& key, int value) {
  // Calling an empty std::function would throw, and each event would then log a warning.
  if (!sink()) return;
  try {
    sink()(event, key, value);
  } catch (...) {
    // A failing send is dropped, never the game step that sent it.
    logWarning("analytics", "'{}' not sent: {}", event, describeCurrentException());
  }
}

}  // namespace vt::sling
