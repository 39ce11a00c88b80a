#pragma once
// The rope game's calls of the ad-mediation service and the rate popup, in one place: every screen of the game
// goes through these, so the service's interface is met exactly once.

#include <functional>

namespace vt::rope::ropeAds {

void initialise();
// The rate popup opens when its own conditions hold.
void showRatePopupIfDue();
void showBottomBanner();
// Shows an interstitial without waiting for it.
void showInterstitial();
// Shows an interstitial and calls `closed` once it has gone (at once when none can show).
void showInterstitial(std::function<void()> closed);
// Whether a rewarded video is ready to play.
bool rewardedReady();
// Plays a rewarded video; `completed` runs once afterwards, true only for a video watched to
// the end (false at once when none is ready).
void showRewardedVideo(std::function<void(bool)> completed);

}  // namespace vt::rope::ropeAds
