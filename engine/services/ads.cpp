/*
 * Runs ad requests through one shared State on top of a replaceable backend. A full-screen show
 * call goes to request(), which ends it at once, parks it in `waiting` while a hold is on, or
 * opens it through openNow(). An ended request passes through finish(), which logs the outcome and
 * queues the callback for the end of update(). `open` and `waiting` hold at most one request each,
 * and a new one is refused while either is set. The state has no lock, so calls belong on one
 * thread.
 */
#include "engine/services/ads.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace vt {

std::string_view adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "?";
}

std::string_view adOutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Waiting:
      return "waiting";
    case AdOutcome::Open:
      return "open";
    case AdOutcome::Completed:
      return "completed";
    case AdOutcome::ClosedEarly:
      return "closed early";
    case AdOutcome::NotReady:
      return "not ready";
    case AdOutcome::Refused:
      return "refused";
  }
  return "?";
}

namespace {

struct Request {
  uint64_t id = 0;
  AdKind kind = AdKind::Interstitial;
  AdClosedCallback onClosed;
  RewardedCallback onRewarded;
  double since = 0;  // when it started waiting
};

struct Finished {
  Request request;
  bool watchedToEnd = false;
};

struct Hold {
  int id;
  std::string reason;
  std::function<bool()> check;
};

struct State {
  std::unique_ptr<AdMediation> backend = std::make_unique<NoAds>();
  double clock = 0;  // real seconds of updates since start
  uint64_t nextRequestId = 1;
  // Shared by holds and shown handlers, so one id never names both.
  int nextHandle = 1;
  std::optional<Request> waiting;
  std::optional<Request> open;
  // Game speed from before the ad; it has meaning only while `open` is set.
  float savedTimeScale = 1;
  std::vector<Finished> finished;
  std::vector<Hold> holds;
  std::vector<std::pair<int, Ads::ShownHandler>> shownHandlers;
  std::vector<AdRequest> log;
  std::optional<BannerPosition> bannerDue;  // asked for in the start window
};

State& state() {
  static State s;
  return s;
}

// Updates the log entry with the request's id or adds one, so a request keeps a single entry as it
// goes from waiting to open to completed. The oldest entry drops out past kRequestLogSize.
void record(const Request& r, AdOutcome outcome) {
  auto& log = state().log;
  for (auto& entry : log)
    if (entry.id == r.id) {
      entry.outcome = outcome;
      return;
    }
  log.push_back(AdRequest{r.id, r.kind, state().clock, outcome});
  if (log.size() > Ads::kRequestLogSize) log.erase(log.begin());
}

void finish(Request r, AdOutcome outcome, bool watchedToEnd) {
  record(r, outcome);
  state().finished.push_back(Finished{std::move(r), watchedToEnd});
}

void notifyShown(AdKind kind) {
  auto handlers = state().shownHandlers;  // a handler may add or remove handlers
  for (auto& [id, handler] : handlers) {
    try {
      handler(kind);
    } catch (const std::exception& e) {
      logError("ads", "an ad-shown handler failed: {}", e.what());
    }
  }
}

// setBackend() does not restart the clock, so a new backend's window is also measured from the
// start. With a window of 10 s, a clock of exactly 10 is already outside.
bool inStartWindow() {
  return state().clock < state().backend->startWindowSeconds();
}

// Stops at the first hold whose check returns true and passes out its reason. An empty check, or
// one that throws, counts as not holding, so it can't block ads.
bool held(std::string* reason = nullptr) {
  for (auto& hold : state().holds) {
    bool on = false;
    try {
      on = hold.check && hold.check();
    } catch (const std::exception& e) {
      logError("ads", "hold '{}' failed: {}", hold.reason, e.what());
    }
    if (on) {
      if (reason) *reason = hold.reason;
      return true;
    }
  }
  return false;
}

bool kindReady(AdKind kind) {
  auto& b = *state().backend;
  return kind == AdKind::Rewarded ? b.rewardedReady() : b.interstitialReady();
}

// Opens `r` now; false when the backend refused (the request is then finished).
void openNow(Request r) {
  State& s = state();
  uint64_t id = r.id;
  AdKind kind = r.kind;
  // Set before the backend is called, so that the closing callback and the refusal path below both
  // find the request here.
  s.open = std::move(r);
  record(*s.open, AdOutcome::Open);
  s.savedTimeScale = Time::timeScale();
  Time::setTimeScale(0);
  // The callback captures just the id and looks up the request when it runs, since by then `open`
  // may be empty or hold another one.
  bool opened = s.backend->open(kind, [id](bool watchedToEnd) {
    State& st = state();
    if (!st.open || st.open->id != id) return;  // already ended (backend replaced)
    Request done = std::move(*st.open);
    st.open.reset();
    Time::setTimeScale(st.savedTimeScale);
    // An interstitial counts as completed whatever the backend reports; only a rewarded video can
    // close early.
    bool rewarded = done.kind == AdKind::Rewarded;
    finish(std::move(done),
           rewarded && !watchedToEnd ? AdOutcome::ClosedEarly : AdOutcome::Completed, watchedToEnd);
  });
  if (!opened) {
    if (s.open && s.open->id == id) {
      Request failed = std::move(*s.open);
      s.open.reset();
      Time::setTimeScale(s.savedTimeScale);
      finish(std::move(failed), AdOutcome::Refused, false);
    }
    return;
  }
  notifyShown(kind);
}

void request(Request r) {
  State& s = state();
  r.id = s.nextRequestId++;
  r.since = s.clock;
  // The order decides the outcome: a request made in the start window or with no ad ready ends at
  // once, and only one that could otherwise open now is left to wait for a hold.
  if (s.open || s.waiting) {
    logInfo("ads", "{} refused: another ad is on screen", adKindName(r.kind));
    finish(std::move(r), AdOutcome::Refused, false);
  } else if (inStartWindow()) {
    finish(std::move(r), AdOutcome::Refused, false);
  } else if (!kindReady(r.kind)) {
    finish(std::move(r), AdOutcome::NotReady, false);
  } else if (held()) {
    record(r, AdOutcome::Waiting);
    s.waiting = std::move(r);
  } else {
    openNow(std::move(r));
  }
}

void runFinished() {
  // Callbacks may ask for more ads; those finish in a later update.
  auto finished = std::move(state().finished);
  state().finished.clear();
  for (auto& f : finished) {
    // Caught per request, so one failing callback doesn't stop the rest.
    try {
      if (f.request.onRewarded) f.request.onRewarded(f.watchedToEnd);
      if (f.request.onClosed) f.request.onClosed();
    } catch (const std::exception& e) {
      logError("ads", "the {} callback failed: {}", adKindName(f.request.kind), e.what());
    }
  }
}

}  // namespace

// Ends the open and waiting requests as refused, then swaps. A late close call from the old
// backend finds `open` empty or with another id and does nothing. The clock, holds and handlers
// stay.
std::unique_ptr<AdMediation> Ads::setBackend(std::unique_ptr<AdMediation> backend) {
  State& s = state();
  if (!backend) backend = std::make_unique<NoAds>();
  if (s.open) {
    Request r = std::move(*s.open);
    s.open.reset();
    Time::setTimeScale(s.savedTimeScale);
    finish(std::move(r), AdOutcome::Refused, false);
  }
  if (s.waiting) {
    Request r = std::move(*s.waiting);
    s.waiting.reset();
    finish(std::move(r), AdOutcome::Refused, false);
  }
  s.bannerDue.reset();
  std::swap(s.backend, backend);
  return backend;
}

AdMediation& Ads::backend() {
  return *state().backend;
}

void Ads::initialize() {
  state().backend->initialize();
}

void Ads::showBanner(BannerPosition position) {
  if (inStartWindow()) {
    state().bannerDue = position;  // shown when the window ends
    return;
  }
  auto& b = *state().backend;
  // Handlers hear only a change from hidden to visible, so showing a banner that is already up
  // doesn't count as a new one.
  bool wasVisible = b.bannerVisible();
  b.showBanner(position);
  if (!wasVisible && b.bannerVisible()) notifyShown(AdKind::Banner);
}

void Ads::hideBanner() {
  state().bannerDue.reset();
  state().backend->hideBanner();
}

bool Ads::isInterstitialReady() {
  return !inStartWindow() && state().backend->interstitialReady();
}

bool Ads::isRewardedReady() {
  return !inStartWindow() && state().backend->rewardedReady();
}

void Ads::showInterstitial(AdClosedCallback onClosed) {
  Request r;
  r.kind = AdKind::Interstitial;
  r.onClosed = std::move(onClosed);
  request(std::move(r));
}

void Ads::showRewarded(RewardedCallback onComplete) {
  Request r;
  r.kind = AdKind::Rewarded;
  r.onRewarded = std::move(onComplete);
  request(std::move(r));
}

bool Ads::isBusy() {
  return state().open.has_value() || state().waiting.has_value();
}

// The clock moves first, never backwards, so the start window and the hold limit use this frame's
// time. The backend comes before runFinished(), so an ad it closes now has its callback run in the
// same update.
void Ads::update(float realDeltaSeconds) {
  State& s = state();
  s.clock += std::max(0.0f, realDeltaSeconds);
  s.backend->update(realDeltaSeconds);
  if (s.bannerDue && !inStartWindow()) {
    BannerPosition position = *s.bannerDue;
    s.bannerDue.reset();
    showBanner(position);
  }
  if (s.waiting) {
    std::string reason;
    if (!held(&reason)) {
      Request r = std::move(*s.waiting);
      s.waiting.reset();
      // Readiness is asked again, as the ad may have gone during the wait.
      if (kindReady(r.kind))
        openNow(std::move(r));
      else
        finish(std::move(r), AdOutcome::NotReady, false);
    } else if (s.clock - s.waiting->since > kMaxHoldWaitSeconds) {
      // A request held since clock 10 still waits at 13.0 and is dropped at the first later update
      // that finds a hold on.
      logInfo("ads", "{} dropped: {} lasted over {} s", adKindName(s.waiting->kind), reason,
              kMaxHoldWaitSeconds);
      Request r = std::move(*s.waiting);
      s.waiting.reset();
      finish(std::move(r), AdOutcome::Refused, false);
    }
  }
  runFinished();
}

int Ads::addHold(std::string reason, std::function<bool()> check) {
  int id = state().nextHandle++;
  state().holds.push_back(Hold{id, std::move(reason), std::move(check)});
  return id;
}

void Ads::removeHold(int id) {
  std::erase_if(state().holds, [id](const Hold& h) { return h.id == id; });
}

int Ads::addShownHandler(ShownHandler handler) {
  int id = state().nextHandle++;
  state().shownHandlers.emplace_back(id, std::move(handler));
  return id;
}

void Ads::removeShownHandler(int id) {
  std::erase_if(state().shownHandlers, [id](const auto& h) { return h.first == id; });
}

const std::vector<AdRequest>& Ads::requests() {
  return state().log;
}

nlohmann::json Ads::dump() {
  State& s = state();
  nlohmann::json requests = nlohmann::json::array();
  for (auto& r : s.log)
    requests.push_back({{"id", r.id},
                        {"kind", adKindName(r.kind)},
                        {"at", r.requestedAt},
                        {"outcome", adOutcomeName(r.outcome)}});
  nlohmann::json out{{"backend", s.backend->name()},
                     {"banner", s.backend->bannerVisible()},
                     {"bannerDue", s.bannerDue.has_value()},
                     {"interstitialReady", isInterstitialReady()},
                     {"rewardedReady", isRewardedReady()},
                     {"open", s.open ? nlohmann::json(adKindName(s.open->kind)) : nullptr},
                     {"waiting", s.waiting ? nlohmann::json(adKindName(s.waiting->kind)) : nullptr},
                     {"requests", std::move(requests)}};
  nlohmann::json own = s.backend->dump();
  if (!own.empty()) out["state"] = std::move(own);
  return out;
}

// Drops requests without running their callbacks. The id counters go on, so ids handed out earlier
// are not given out again.
void Ads::reset() {
  State& s = state();
  s.backend = std::make_unique<NoAds>();
  s.clock = 0;
  s.waiting.reset();
  s.open.reset();
  s.finished.clear();
  s.holds.clear();
  s.shownHandlers.clear();
  s.log.clear();
  s.bannerDue.reset();
}

}  // namespace vt
