/*
 * Plugs the game's state into the ad, analytics and rating services. Most of it is callbacks the
 * services keep and run later, so scene names, flying objects and saved stars are read at the time
 * of the question, not when connecting. The counter of interstitials and the hold ids are function
 * statics that last for the whole run.
 */
#include "src/ads/game_services.h"

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/rate_popup.h"
#include "engine/services/store_links.h"
#include "src/ads/outreach_settings.h"
#include "src/core/ad_pacing.h"
#include "src/core/store_keys.h"
#include "src/rope/arrow.h"
#include "src/sling/analytics.h"
#include "src/sling/game_manager.h"
#include "src/sling/sling_shot.h"
#include "src/text/world_menu_texts.h"

namespace vt::ads {

namespace {

bool isRopeScene(const std::string& scene) {
  return scene.find("Gibbet") != std::string::npos;
}

std::string currentScene() {
  Engine* e = Engine::current();
  return e ? e->scenes().activeSceneName() : "";
}

// The levels of the slingshot game, by world.
template <class F>
void forEachSlingLevel(F&& f) {
  // The numbering has gaps: the three ranges hold 36, 38 and 12 levels, 86 in all. A level outside
  // them is not counted by wonLevels.
  for (int l = 1; l <= 36; ++l) f(l);
  for (int l = 113; l <= 150; ++l) f(l);
  for (int l = 213; l <= 224; ++l) f(l);
}

}  // namespace

HouseAdContent houseAdContent(AdKind kind, const std::string& sceneName) {
  static int interstitials = 0;
  const OutreachSettings& o = outreach();
  // The kind is tested first, so other ads do not advance the counter. The first interstitial sees
  // 0 and shows a promotion, the second sees 1 and shows the rating card.
  if (kind == AdKind::Interstitial && interstitials++ % 2 == 1)
    return {"ui/icon_rate", std::string(text::MainMenuController::getRateUsText()),
            StoreLinks::linkFor(o.appPackageId)};
  if (isRopeScene(sceneName))
    return {"ui/game_card_sling", "Toppleby", StoreLinks::linkFor(o.siblingPackageId)};
  return {"ui/game_card_rope", "Veltrane", StoreLinks::linkFor(o.appPackageId)};
}

std::unique_ptr<HouseAds> makeHouseAds() {
  return std::make_unique<HouseAds>(
      [](AdKind kind) { return houseAdContent(kind, currentScene()); });
}

int wonLevels() {
  int won = 0;
  // A level counts once however many stars it has; zero stars means not won.
  for (int stars : store_keys::levelStars.read())
    if (stars > 0) ++won;
  forEachSlingLevel([&](int level) {
    if (store_keys::slingLevelStars(level).read() > 0) ++won;
  });
  return won;
}

void connectGameServices() {
  connectAdPacing();
  sling::setAnalyticsSink([](const std::string& event, const std::string& key, int value) {
    Analytics::send(event, {{key, std::to_string(value)}});
  });
  static int ropeHold = 0, slingHold = 0;
  // Removing the holds of an earlier call before adding new ones keeps repeated calls from
  // stacking duplicates.
  Ads::removeHold(ropeHold);
  Ads::removeHold(slingHold);
  ropeHold = Ads::addHold("an arrow in flight", [] {
    World* w = World::current();
    if (!w) return false;
    for (rope::Arrow* a : w->findObjectsOfType<rope::Arrow>())
      if (a->isFiring) return true;
    return false;
  });
  slingHold = Ads::addHold("a ball in flight", [] {
    // Outside play the slingshot's state is ignored, so a shot left unfinished there does not hold
    // ads back.
    if (sling::GameManager::gameState != sling::GameState::Playing) return false;
    sling::SlingShot* s = sling::SlingShot::current();
    return s && s->slingShootState != sling::SlingshotState::Idle;
  });
  RatePopup::setWonLevels(wonLevels);
  RatePopup::setStoreLink(StoreLinks::linkFor(outreach().appPackageId));
  // Passed as a function, so the texts are fetched when the popup asks for them.
  RatePopup::setTexts([] {
    namespace m = text::MainMenuController;
    return RatePopupTexts{std::string(m::getRateUsText()),
                          std::string(m::getRateUsDescriptionText()), std::string(m::getOkayText()),
                          std::string(m::getLaterText())};
  });
}

}  // namespace vt::ads
