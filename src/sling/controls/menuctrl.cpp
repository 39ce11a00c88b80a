#include "src/sling/controls/menuctrl.h"

#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "src/core/global.h"
#include "src/core/scene_names.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"
#include "src/sling/analytics.h"
#include "src/sling/round_rules.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {
namespace {
const std::string kAllLevelsScene = "All_LevelsCatapult";
}

std::string menuctrl::nextLevelScene(int level) {
  switch (level) {
    case 12:
      return "LEVEL113";
    case 24:
      return "LEVEL213";
    case 150:
      return "LEVEL13";
    case 224:
      return "LEVEL25";
    default: {
      // The last level of the last world (36) has no next level: its next-level button, which
      // the cleared panel's upkeep shows on every level, goes back to the level choice.
      int next = saturatingAdd(level, 1);
      if (rules::worldOf(next) == rules::World::None) return scene_names::kSlingLevelSelect;
      return "LEVEL" + std::to_string(next);
    }
  }
}

void menuctrl::Load(int) {
  Global::tutorialDisplaye = true;
  Global::noOfTries = saturatingAdd(Global::noOfTries, 1);
  sound::click();
  loadThroughLoader("LEVEL" + std::to_string(Global::currentLevel));
}

void menuctrl::NextLevel(int) {
  sound::click();
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  currentAdDisplayTime = Time::time();
  if (Time::time() - Global::lastAdDisplayTime > Global::backFillAdGapToContinue &&
      Global::isRewardVidAvail) {
    Global::isContinuePopActive = true;
    return;
  }
  int level = Global::currentLevel;
  if (level == 12 || level == 24 || level == 150 || level == 224) {
    loadThroughLoader(nextLevelScene(level));
  } else if (activeSceneName() == kAllLevelsScene) {
    // The scene of all levels shows the handler's level: count on and open it again.
    rope::LevelsHandler::level = saturatingAdd(rope::LevelsHandler::level, 1);
    loadThroughLoader(kAllLevelsScene);
  } else {
    // A level scene of its own: the next level is the next scene.
    loadThroughLoader(nextLevelScene(level));
  }
}

void menuctrl::WorldComplete() {}

void menuctrl::GoBack() {
  Global::noOfTries = 0;
  Global::isSkipActive = false;
  sound::click();
  bool cleared = store_keys::slingLevelStars(Global::currentLevel).exists();
  sendAnalytics(std::to_string(Global::currentLevel) + "_GOPopup _" + (cleared ? "True" : "False"),
                "retryCount", Global::retryCount);
  loadScene("LEVEL_SELECT_new");
}

void GoToMainMenu::GoToMenu() {
  Global::currentLevel = 1;
  Global::fromLevelSelection = true;
  loadScene("MainMenu");
}

}  // namespace vt::sling
