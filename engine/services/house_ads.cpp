/*
 * Shows ads made from local prefabs and fills them from the game's content function. At most one
 * card and one banner are tracked, each through a Ref; a Ref that gives null means nothing is
 * showing, which is what open() and showBanner() test first. Being ready takes no more than a
 * current world. How a card ended is reported by the card itself through onEnd.
 */
#include "engine/services/house_ads.h"

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/house_ad_card.h"
#include "engine/services/house_banner.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vt {

namespace {

// Gives the T on the root of a new instance, or null when there is no world, the prefab gives no
// object or its root has no T. In the last case the instance is destroyed again, so no unusable
// object stays in the world.
template <class T>
T* instantiateWith(const char* prefab) {
  if (!World::current()) return nullptr;
  GameObject* o = instantiate(PrefabRef{prefab});
  if (!o) return nullptr;
  T* c = o->getComponent<T>();
  if (!c) {
    logError("ads", "prefab '{}' has no {} on its root", prefab, typeid(T).name());
    o->world().destroy(*o);
    return nullptr;
  }
  dontDestroyOnLoad(o);
  return c;
}

// An empty sprite name keeps the prefab's own picture, while the title is replaced even by an
// empty one.
void fill(Image* image, Text* text, const HouseAdContent& content) {
  if (image && !content.sprite.empty()) image->sprite = Sprite{content.sprite};
  if (text) text->text = content.title;
}

}  // namespace

HouseAds::HouseAds(ContentFunction content) : content_(std::move(content)) {}

// Without a content function, or when it throws a std::exception, the content is empty: the ad
// still opens, but its action button does nothing.
HouseAdContent HouseAds::contentFor(AdKind kind) const {
  if (content_) {
    try {
      return content_(kind);
    } catch (const std::exception& e) {
      logError("ads", "the house ad content failed: {}", e.what());
    }
  }
  return {};
}

void HouseAds::showBanner(BannerPosition position) {
  if (banner_.get()) return;
  HouseBanner* b = instantiateWith<HouseBanner>("services/HouseBanner");
  if (!b) return;
  if (RectTransform* strip = b->strip.get(); strip && position == BannerPosition::Top) {
    // Anchors and pivot move to the top edge, and the offset changes sign to point inwards again:
    // 10 above the bottom becomes 10 below the top.
    strip->anchorMin.y = strip->anchorMax.y = strip->pivot.y = 1;
    strip->anchoredPosition.y = -strip->anchoredPosition.y;
  }
  HouseAdContent content = contentFor(AdKind::Banner);
  b->actionLink = content.actionLink;
  fill(b->art.get(), b->title.get(), content);
  banner_ = b;
}

void HouseAds::hideBanner() {
  if (HouseBanner* b = banner_.get()) b->gameObject().world().destroy(b->gameObject());
  banner_ = nullptr;
}

bool HouseAds::bannerVisible() const {
  return banner_.get() != nullptr;
}

bool HouseAds::interstitialReady() const {
  return World::current() != nullptr;
}

bool HouseAds::rewardedReady() const {
  return World::current() != nullptr;
}

bool HouseAds::open(AdKind kind, std::function<void(bool)> done) {
  if (card_.get()) return false;
  bool rewarded = kind == AdKind::Rewarded;
  HouseAdCard* card = instantiateWith<HouseAdCard>(rewarded ? "services/HouseRewarded"
                                                            : "services/HouseInterstitial");
  if (!card) return false;
  HouseAdContent content = contentFor(kind);
  card->rewarded = rewarded;
  card->seconds = kCardSeconds;
  card->actionLink = content.actionLink;
  fill(card->art.get(), card->title.get(), content);
  // Handed over after the last failing return, so a refused open() never runs done.
  card->onEnd = std::move(done);
  card_ = card;
  return true;
}

HouseAdCard* HouseAds::openCard() const {
  return card_.get();
}

HouseBanner* HouseAds::banner() const {
  return banner_.get();
}

nlohmann::json HouseAds::dump() const {
  nlohmann::json out = nlohmann::json::object();
  if (HouseAdCard* c = card_.get())
    out["card"] = {{"kind", c->rewarded ? "rewarded" : "interstitial"},
                   {"secondsLeft", c->remaining()}};
  if (HouseBanner* b = banner_.get()) out["bannerCovered"] = b->covered();
  return out;
}

}  // namespace vt
