#pragma once
// The ads backend of the automation driver and the tests: readiness is set from outside, an
// open ad stays open until finish() (watched to the end) or close() (closed early).

#include "engine/services/ads.h"

namespace vt {

class TestAds : public AdMediation {
 public:
  std::string_view name() const override { return "test"; }
  void initialize() override { ++initializeCalls; }
  void showBanner(BannerPosition position) override;
  void hideBanner() override { banner_ = false; }
  bool bannerVisible() const override { return banner_; }
  bool interstitialReady() const override { return interstitialReady_; }
  bool rewardedReady() const override { return rewardedReady_; }
  bool open(AdKind kind, std::function<void(bool)> done) override;
  nlohmann::json dump() const override;

  void setReady(AdKind kind, bool ready);
  // Ends the open ad; false when none is open.
  bool finish() { return end(true); }
  bool close() { return end(false); }
  bool isOpen() const { return static_cast<bool>(done_); }
  AdKind openKind() const { return openKind_; }

  int initializeCalls = 0;

 private:
  bool end(bool watchedToEnd);

  bool interstitialReady_ = true;
  bool rewardedReady_ = false;
  bool banner_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  AdKind openKind_ = AdKind::Interstitial;
  std::function<void(bool)> done_;
};

}  // namespace vt
