#pragma once
// The once-per-run download of the tuning file that the slingshot game's world menu starts.
// The file is "/mrvConfig.json" under the tuning host of the settings (scheme, host and
// optional port). Its values go into Global in the order of GameConfig; on any failure the log
// gets "ERROR: " and the reason and Global keeps its values. Either way Global.loadedFromServer
// ends true and no second request is made in the run. The request never blocks a frame.

#include <functional>
#include <string>
#include <string_view>

namespace vt::sling_menus {

// False (with `why`) unless `host` is "https://HOST[:PORT]" or, for a loopback host only,
// "http://HOST[:PORT]"; a trailing "/" is allowed, any other path or a query is not.
bool checkTuningHost(std::string_view host, std::string& why);

class TuningDownload {
 public:
  static constexpr std::string_view kPath = "/mrvConfig.json";

  // The host from the settings; empty: none configured, the download is skipped.
  static void setHost(std::string host);
  static const std::string& host();

  // Starts the download unless it already ran in this run. `onDone` runs once it is over:
  // at once when it ran before or is skipped, otherwise from the frame that ends it (also
  // when another opening started it).
  static void run(std::function<void()> onDone = {});
  static bool inFlight();
  // Transport limits of the request (defaults: 3 s to connect, 10 s in all).
  static void setTimeouts(double connectSeconds, double totalSeconds);
};

// The static class "TuningDownload" for the driver: `Run` (Global.loadedFromServer shows the
// outcome).
void registerTuningDownloadStatics();

}  // namespace vt::sling_menus
