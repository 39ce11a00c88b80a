#include "src/sling/sling_statics.h"

#include "src/core/global.h"
#include "src/sling/ad_statics.h"
#include "src/sling/bird.h"
#include "src/sling/camera_view.h"
#include "src/sling/game_manager.h"

namespace vt::sling {

void resetSlingStatics() {
  Global::count = 0;
  Global::birdCount = 0;
  Global::TotalbirdCount = 0;
  Global::target = 0;
  Global::currentLevel = 0;
  Global::botList.clear();
  Global::brokenBotList.clear();
  Global::rewardUsed = false;
  Global::tutorialDisplaye = false;
  Global::isBottleCollission = false;
  Global::useAnalytics = false;
  Global::world.assign(1,
                       'N');  // assign(const char*) trips a GCC 12 -Wstringop-overflow false alarm
  GameManager::gameState = GameState::Start;
  AdScript::rewardLoaded = false;
  AdScript::hideSkipRewardBtn = false;
  AdScript::continueReward = false;
  BirdAnimations::Instance = nullptr;
  view::forgetFallbackSizes();
}

}  // namespace vt::sling
