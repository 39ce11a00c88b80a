/*
 * Exposes the static state of both games by name. Each describe function lists one struct's
 * members on a StaticBuilder, and registerCoreGameTypes() hands it to registerStatics under the
 * struct's name. The name strings are written by hand, so renaming a C++ member leaves its
 * registered name as it was, and a member added to a struct stays unregistered until it is listed
 * here.
 */
#include "src/core/register_types.h"

#include "engine/core/type_builder.h"
#include "src/core/global.h"
#include "src/core/global_value.h"

namespace vt {

namespace {

void describeGlobalValue(StaticBuilder& s) {
  // levelReached and perfectLevel expose the key strings themselves, not the progress stored under
  // those keys.
  s.field("isSound", &GlobalValue::isSound)
      .field("isMusic", &GlobalValue::isMusic)
      .field("Gibbets_CurrentLevel", &GlobalValue::Gibbets_CurrentLevel)
      .field("levelReached", &GlobalValue::levelReached)
      .field("perfectLevel", &GlobalValue::perfectLevel)
      .field("totalStarGot", &GlobalValue::totalStarGot)
      .field("totalScoreGot", &GlobalValue::totalScoreGot);
}

void describeGlobal(StaticBuilder& s) {
  // The address of a static member is a plain pointer, so each entry refers to the one live
  // variable rather than to a copy. Every member of Global is listed, in declared order; keep it
  // so when adding one, since nothing checks the list against the struct.
  s.field("count", &Global::count)
      .field("birdCount", &Global::birdCount)
      .field("TotalbirdCount", &Global::TotalbirdCount)
      .field("target", &Global::target)
      .field("currentLevel", &Global::currentLevel)
      .field("isSkipActive", &Global::isSkipActive)
      .field("isContinuePopActive", &Global::isContinuePopActive)
      .field("isRewardVidAvail", &Global::isRewardVidAvail)
      .field("botList", &Global::botList)
      .field("brokenBotList", &Global::brokenBotList)
      .field("world", &Global::world)
      .field("fromLevelSelection", &Global::fromLevelSelection)
      .field("lastAdDisplayTime", &Global::lastAdDisplayTime)
      .field("rewardUsed", &Global::rewardUsed)
      .field("tutorialDisplaye", &Global::tutorialDisplaye)
      .field("exitLevel", &Global::exitLevel)
      .field("retryCount", &Global::retryCount)
      .field("isBottleCollission", &Global::isBottleCollission)
      .field("retryCount1", &Global::retryCount1)
      .field("retryCount2", &Global::retryCount2)
      .field("retryCount3", &Global::retryCount3)
      .field("retryCount4", &Global::retryCount4)
      .field("noOfTries", &Global::noOfTries)
      .field("bannerLevel", &Global::bannerLevel)
      .field("AdInterval", &Global::AdInterval)
      .field("AdGap1", &Global::AdGap1)
      .field("AdGap2", &Global::AdGap2)
      .field("AdGap3", &Global::AdGap3)
      .field("AdGap4", &Global::AdGap4)
      .field("backFillAdGap", &Global::backFillAdGap)
      .field("backFillAdGapToContinue", &Global::backFillAdGapToContinue)
      .field("const1", &Global::const1)
      .field("backFillAds", &Global::backFillAds)
      .field("useAnalytics", &Global::useAnalytics)
      .field("useIAP", &Global::useIAP)
      .field("loadedFromServer", &Global::loadedFromServer)
      .field("isLaunchAdDisplayed", &Global::isLaunchAdDisplayed);
}

void describeGameVariables(StaticBuilder& s) {
  // These are compile-time constants, so each is given as a getter that returns the value, with no
  // setter and no pointer to a variable.
  s.property<float>("MinVelocity", [] { return GameVariables::MinVelocity; })
      .property<float>("BirdColliderRadiusNormal",
                       [] { return GameVariables::BirdColliderRadiusNormal; })
      .property<float>("BirdColliderRadiusBig", [] { return GameVariables::BirdColliderRadiusBig; })
      .property<float>("BirdColliderRadiusZero",
                       [] { return GameVariables::BirdColliderRadiusZero; });
}

}  // namespace

void registerCoreGameTypes() {
  registerStatics("GlobalValue", describeGlobalValue);
  registerStatics("Global", describeGlobal);
  registerStatics("GameVariables", describeGameVariables);
}

}  // namespace vt
