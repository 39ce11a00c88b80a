#pragma once
// Connects the game to the platform services: the pacing statics, the slingshot game's
// analytics events into the app's sink, what the house ads promote, the holds that keep
// ad cards away from a throw in flight, the rate popup's won-level count, texts and store
// page. Called once by the app after the backends are chosen; calling it again is harmless.

#include <memory>

#include "engine/services/house_ads.h"

namespace vt::ads {

// Rope scenes promote Toppleby; slingshot scenes promote the rope game. Interstitials take
// turns between the promotion and a rating card.
HouseAdContent houseAdContent(AdKind kind, const std::string& sceneName);
std::unique_ptr<HouseAds> makeHouseAds();

// Levels won in both games, from their saved stars.
int wonLevels();

void connectGameServices();

}  // namespace vt::ads
