#pragma once
// The desktop ads: our own cards, with no network and no tracking. An interstitial is a short
// card promoting the collection's other game or asking for a rating, with a close button that
// works at once, gone by itself after at most 5 s; a rewarded video is a 5 s card with a
// visible countdown (closing early forfeits the reward); the banner is a slim strip at the
// bottom (or the top, when asked) that never covers a button. Nothing opens in the first seconds
// after start, and the facade's holds keep cards away from a throw in flight. The cards are prefabs
// under "services/"; what they show comes from the content function the game sets.

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/services/ads.h"

namespace vt {

class GameObject;
class HouseAdCard;
class HouseBanner;

struct HouseAdContent {
  std::string sprite;      // the picture ("ui/game_card_sling")
  std::string title;       // a line under it
  std::string actionLink;  // what the action button opens (a store link or an https page)
};

class HouseAds : public AdMediation {
 public:
  static constexpr float kCardSeconds = 5;
  static constexpr float kStartWindowSeconds = 10;

  using ContentFunction = std::function<HouseAdContent(AdKind)>;
  explicit HouseAds(ContentFunction content = {});

  std::string_view name() const override { return "house"; }
  void showBanner(BannerPosition position) override;
  void hideBanner() override;
  bool bannerVisible() const override;
  bool interstitialReady() const override;
  bool rewardedReady() const override;
  bool open(AdKind kind, std::function<void(bool)> done) override;
  float startWindowSeconds() const override { return kStartWindowSeconds; }
  nlohmann::json dump() const override;

  void setContent(ContentFunction content) { content_ = std::move(content); }
  HouseAdCard* openCard() const;
  HouseBanner* banner() const;

 private:
  HouseAdContent contentFor(AdKind kind) const;
  ContentFunction content_;
  Ref<HouseAdCard> card_;
  Ref<HouseBanner> banner_;
};

}  // namespace vt
