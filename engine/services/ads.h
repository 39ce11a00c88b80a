#pragma once
// The advertisement layer the games call: a banner, interstitials and rewarded videos.
// Game code calls the static Ads facade; one backend (AdMediation) does the showing: "house"
// cards, "none", or the driver-controlled "test". The facade keeps the promises every backend
// shares, so each backend only opens and closes its ads:
//  - showInterstitial() returns at once; its optional onClosed runs exactly once, later.
//  - showRewarded() runs its callback exactly once, later, with true only when the video was
//    watched to the end (not ready, refused or closed early: false).
//  - callbacks never run inside a show call: they run from Ads::update(), once a frame.
//  - a full-screen ad stops game time while it is open and restores the previous speed after.
//  - a banner asked for in the backend's start window waits for the window to end;
//  - nothing full-screen opens in the backend's start window (requests then end at once), nor
//    while a hold is in force (a throw in flight): such a request waits for the hold to end,
//    at most kMaxHoldWaitSeconds, and is then dropped.
//  - shown handlers hear every ad that opened; the game's pacing statics are set there.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum class AdKind { Banner, Interstitial, Rewarded };
std::string_view adKindName(AdKind kind);

enum class BannerPosition { Bottom, Top };

using AdClosedCallback = std::function<void()>;
using RewardedCallback = std::function<void(bool watchedToEnd)>;

// One way of showing ads. Backends never call game callbacks themselves: `open` gets a `done`
// function that the backend calls once when the ad is gone.
class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual std::string_view name() const = 0;
  // Calling it again is harmless.
  virtual void initialize() {}
  virtual void showBanner(BannerPosition) {}
  virtual void hideBanner() {}
  virtual bool bannerVisible() const { return false; }
  virtual bool interstitialReady() const = 0;
  virtual bool rewardedReady() const = 0;
  // Opens a full-screen ad (Interstitial or Rewarded) that is ready. Returns false when it
  // could not open, and then never calls `done`; otherwise calls `done(watchedToEnd)` exactly
  // once, from update() or a later call, when the ad is gone.
  virtual bool open(AdKind kind, std::function<void(bool watchedToEnd)> done) = 0;
  // Seconds of real time after start in which no full-screen ad opens.
  virtual float startWindowSeconds() const { return 0; }
  // Once a frame, in real seconds (game time is stopped while an ad is open).
  virtual void update(float /*realDeltaSeconds*/) {}
  virtual nlohmann::json dump() const { return nlohmann::json::object(); }
};

// Shows nothing; no ad is ever ready.
class NoAds : public AdMediation {
 public:
  std::string_view name() const override { return "none"; }
  bool interstitialReady() const override { return false; }
  bool rewardedReady() const override { return false; }
  bool open(AdKind, std::function<void(bool)>) override { return false; }
};

// What became of one request, for the dump and the tests.
enum class AdOutcome {
  Waiting,      // held back (a throw in flight)
  Open,         // on screen
  Completed,    // watched to the end (rewarded) or closed after showing (interstitial)
  ClosedEarly,  // a rewarded video closed before its end
  NotReady,     // no ad of that kind was ready
  Refused,      // the start window, a hold that lasted too long, or the backend refused
};
std::string_view adOutcomeName(AdOutcome outcome);

struct AdRequest {
  uint64_t id = 0;
  AdKind kind = AdKind::Interstitial;
  double requestedAt = 0;  // real seconds since start
  AdOutcome outcome = AdOutcome::Waiting;
};

class Ads {
 public:
  static constexpr float kMaxHoldWaitSeconds = 3.0f;
  static constexpr size_t kRequestLogSize = 32;

  // Installs a backend (null: NoAds) and returns the previous one. Requests of the old
  // backend end as not shown (their callbacks run at the next update).
  static std::unique_ptr<AdMediation> setBackend(std::unique_ptr<AdMediation> backend);
  static AdMediation& backend();

  static void initialize();
  static void showBanner(BannerPosition position = BannerPosition::Bottom);
  static void hideBanner();
  // Ready and allowed now (outside the start window). A held request still counts as ready.
  static bool isInterstitialReady();
  static bool isRewardedReady();
  static void showInterstitial(AdClosedCallback onClosed = {});
  static void showRewarded(RewardedCallback onComplete);
  // A full-screen ad is open or waiting for a hold to end.
  static bool isBusy();

  // Runs once a frame (AdSystem calls it): the backend's update, holds, finished callbacks.
  static void update(float realDeltaSeconds);

  // Holds: while any check returns true no full-screen ad opens. Returns an id for removal.
  static int addHold(std::string reason, std::function<bool()> check);
  static void removeHold(int id);

  // "An ad was shown": every handler hears each ad that opened (banners included).
  using ShownHandler = std::function<void(AdKind)>;
  static int addShownHandler(ShownHandler handler);
  static void removeShownHandler(int id);

  // Recent requests, oldest first.
  static const std::vector<AdRequest>& requests();
  // Backend name, banner, open ad, recent requests and the backend's own state.
  static nlohmann::json dump();

  // Back to NoAds with no requests, holds or handlers, game speed untouched (tests).
  static void reset();
};

}  // namespace vt
