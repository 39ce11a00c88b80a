/*
 * Fetches the tuning file at most once per run and lets callers wait for the outcome. run() queues
 * its callback in the one shared State; the response goes through apply(), which may update
 * Global, and then finish(), which marks the run as done and empties the queue. Failed and skipped
 * downloads end in finish() too, so waiting callers are released either way. setHost() has to come
 * before the first run(), since a run with an empty host already counts as the one attempt.
 */
#include "src/sling_menus/tuning_download.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/services/http_client.h"
#include "src/core/global.h"
#include "src/sling_menus/tuning_file.h"

namespace vt::sling_menus {

namespace {

constexpr std::string_view kLog = "tuning";

struct State {
  std::string host;
  bool inFlight = false;
  HttpOptions options;
  std::vector<std::function<void()>> waiting;
};

State& state() {
  static State s;
  return s;
}

// The flag is set before the callbacks run, so a callback that calls run() again is answered at
// once instead of joining a queue that is already being emptied.
void finish() {
  Global::loadedFromServer = true;
  State& s = state();
  s.inFlight = false;
  auto waiting = std::move(s.waiting);
  s.waiting.clear();
  // Each callback has its own try, so one that throws a std::exception does not keep the later
  // ones from running.
  for (auto& done : waiting) {
    try {
      if (done) done();
    } catch (const std::exception& e) {
      logError(kLog, "the world menu's continuation failed: {}", e.what());
    }
  }
}

void apply(const HttpResponse& response) {
  if (!response.ok) {
    logError(kLog, "ERROR: {}", response.error);
    return;
  }
  TuningFileRead read = readTuningFile(response.body);
  if (!read.config) {
    logError(kLog, "ERROR: {}", read.error);
    return;
  }
  for (const std::string& problem : read.problems) logWarning(kLog, "{}", problem);
  read.config->applyToGlobal();
  logInfo(kLog, "tuning values loaded from {}", state().host);
}

}  // namespace

bool checkTuningHost(std::string_view host, std::string& why) {
  UrlParts parts;
  if (!parseHttpUrl(host, parts, why)) return false;
  if (!parts.path.empty() && parts.path != "/")
    return why = "must be scheme, host and port only, without a path or query", false;
  // Drops one trailing "/" because kPath begins with its own; setHost() does the same.
  std::string fileUrl = std::string(host.ends_with('/') ? host.substr(0, host.size() - 1) : host) +
                        std::string(TuningDownload::kPath);
  return isFetchableUrl(fileUrl, why);
}

void TuningDownload::setHost(std::string host) {
  if (host.ends_with('/')) host.pop_back();
  state().host = std::move(host);
}

const std::string& TuningDownload::host() {
  return state().host;
}

void TuningDownload::setTimeouts(double connectSeconds, double totalSeconds) {
  state().options.connectTimeoutSeconds = connectSeconds;
  state().options.totalTimeoutSeconds = totalSeconds;
}

bool TuningDownload::inFlight() {
  return state().inFlight;
}

void TuningDownload::run(std::function<void()> onDone) {
  State& s = state();
  if (Global::loadedFromServer) {
    if (onDone) onDone();
    return;
  }
  // Queued before the host check, because finish() serves the skipped case from this same list.
  s.waiting.push_back(std::move(onDone));
  if (s.inFlight) return;  // the first opening's request serves this one too
  if (s.host.empty()) {
    logInfo(kLog, "no tuning host is set; the built-in values stay and the download is skipped");
    finish();
    return;
  }
  s.inFlight = true;
  Http::get(
      s.host + std::string(kPath),
      [](const HttpResponse& response) {
        apply(response);
        finish();
      },
      s.options);
}

void registerTuningDownloadStatics() {
  registerStatics("TuningDownload", [](StaticBuilder& s) {
    s.operation(
        "Run", +[] { TuningDownload::run(); });
  });
}

}  // namespace vt::sling_menus
