/*
 * Runs a page that requests an interstitial on start and keeps its return button hidden until the
 * ad call reports back. The button then stores the level to resume and loads the scene for it.
 */
#include "src/rope/ads/ad_page.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/ads.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"

namespace vt::rope {

void AdPage::Start() {
  if (returnButton) returnButton->setActive(false);
  setText(statusText.get(), "Loading an ad...");
  // The callback may run after this page has gone, so it tests this reference before using it.
  Ref<AdPage> self = this;
  Ads::showInterstitial([self] {
    if (self) self->adClosed();
  });
}

void AdPage::adClosed() {
  const auto& requests = Ads::requests();
  // The latest request is the last in the list; an empty list counts as no ad shown.
  bool shown = !requests.empty() && requests.back().outcome == AdOutcome::Completed;
  setText(statusText.get(), shown ? "Thanks for watching!" : "No ad to show right now.");
  if (returnButton) returnButton->setActive(true);
}

void AdPage::ReturnToGame() {
  // The level on screen when the page opened ("lvlnumber") opens again in its level scene.
  int level = store_keys::lvlNumber.read();
  // Stored values outside 1 to 90, such as 0 or 91, fall back to level 1.
  if (level < 1 || level > 90) level = 1;
  store_keys::myChoosenLvl.write(level);
  LevelsHandler_Gibbet::level = level;
  if (Engine* engine = Engine::current())
    engine->scenes().loadSceneAsync(LevelsHandler_Gibbet::loadingScreenFor(level));
}

}  // namespace vt::rope
