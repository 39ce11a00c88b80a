/*
 * Puts starting values into the globals shared by the slingshot round, its ads and the rope game,
 * so that a second engine in the same process does not inherit counts, flags or object pointers
 * from the one before.
 */
#include "src/sling/sling_statics.h"

#include "engine/core/time.h"
#include "src/rope/game_manager.h"
#include "src/sling/controls/level_buildup.h"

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
  // One 'N', the key for which the level grid shows `nWorld`.
  Global::world.assign(1,
                       'N');  // assign(const char*) trips a GCC 12 -Wstringop-overflow false alarm
  GameManager::gameState = GameState::Start;
  AdScript::rewardLoaded = false;
  AdScript::hideSkipRewardBtn = false;
  AdScript::continueReward = false;
  rope::GameScript::isGameOver = false;
  rope::GameScript::isReplay = false;
  rope::GameScript::sceneName = "LEVEL_SELECT_new";
  Global::isContinuePopActive = false;
  Global::isRewardVidAvail = false;
  Global::isSkipActive = false;
  Global::lastAdDisplayTime = 0;
  Global::isLaunchAdDisplayed = false;
  Global::noOfTries = 0;
  // Cleared so that the next engine cannot reach objects of the previous one through them.
  LevelBuildup::Instance = nullptr;
  PopUpManager::skipbtn = nullptr;
  PopUpManager::watchVideoPup = nullptr;
  PopUpManager::continueVideoPup = nullptr;
  // A run that ended paused or slowed would otherwise pass its time scale on.
  Time::setTimeScale(1);
  BirdAnimations::Instance = nullptr;
  view::forgetFallbackSizes();
}

}  // namespace vt::sling
